/*
 * Writes a zip archive to the sink in one pass. Each add_dir, add_bytes or begin_stream call
 * writes a local header at once and keeps a Central record holding the offset where that header
 * began. finish then writes all those records as the central directory, followed by the end
 * records. offset_ counts every byte passed through put, and this is what makes those offsets
 * right. A streamed entry needs begin_stream, then any number of stream calls, then end_stream,
 * before the next entry starts.
 */
#include "util/zip_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>

#include "base/error.h"
#include "util/text.h"
#include "util/zip_format.h"

namespace quor::util {

namespace {

using namespace zip;
// Compression method numbers from the zip format: 0 is stored, 8 is deflated.
constexpr uint16_t kStored = 0, kDeflated = 8;
// Unix file-type bits (octal), shifted into the high 16 bits of the external attributes.
constexpr uint32_t kUnixFile = 0100000, kUnixDir = 0040000;
// A streamed entry announced this large gets Zip64 sizes: deflate may grow incompressible
// data a little, and the sizes record cannot be widened once the data is written.
constexpr uint64_t kStreamZip64From = 0xF0000000ull;

void le16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
void le32(std::string& s, uint32_t v) {
  le16(s, static_cast<uint16_t>(v & 0xffff));
  le16(s, static_cast<uint16_t>(v >> 16));
}
void le64(std::string& s, uint64_t v) {
  le32(s, static_cast<uint32_t>(v & kMax32));
  le32(s, static_cast<uint32_t>(v >> 32));
}
// Returns kMax32 for any value that reaches it. This is the value a 32-bit field holds when the
// real one is in the Zip64 extra field.
uint32_t low32(uint64_t v) { return v >= kMax32 ? kMax32 : static_cast<uint32_t>(v); }

// A name that is not plain ASCII carries the flag that declares it UTF-8, so every reader
// (the launcher's on Windows too, and other zip tools) takes it as UTF-8 rather than as the
// old code page. Bytes that are no UTF-8 (a Linux file name in another encoding) go without
// it, as they are.
uint16_t name_flags(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return !ascii && is_valid_utf8(name) ? kFlagUtf8 : 0;
}

// The extended time stamp field (modification time in Unix seconds), where it fits.
void time_extra(std::string& extra, int64_t mtime) {
  // The field's four bytes hold only 0 to 2^31-1 seconds; any other time leaves the field out.
  if (mtime < 0 || mtime > 0x7FFFFFFF) return;
  // The field is 5 bytes: one flag byte (1 means a modification time follows) and four bytes of
  // seconds.
  le16(extra, 0x5455);
  le16(extra, 5);
  extra += '\x01';
  le32(extra, static_cast<uint32_t>(mtime));
}

// MS-DOS date and time in UTC (so the bytes do not depend on the machine's time zone),
// held to the range the format can express.
std::pair<uint16_t, uint16_t> dos_date_time(int64_t unix_seconds) {
  using namespace std::chrono;
  const sys_seconds t{seconds{unix_seconds}};
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  const int y = static_cast<int>(ymd.year());
  // Years before 1980 become 1980-01-01 00:00. Years after 2107 become 2107-12-31 23:59:58, since
  // 29 two-second steps make 58 seconds.
  if (y < 1980) return {0, (1 << 5) | 1};
  if (y > 2107) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  // The seconds are halved, so 13:45:31 packs as (13<<11)|(45<<5)|15.
  const auto time = static_cast<uint16_t>((hms.hours().count() << 11) | (hms.minutes().count() << 5) |
                                          (hms.seconds().count() / 2));
  const auto date = static_cast<uint16_t>(((y - 1980) << 9) | (static_cast<unsigned>(ymd.month()) << 5) |
                                          static_cast<unsigned>(ymd.day()));
  return {time, date};
}

}  // namespace

struct ZipEncoder::Deflater {
  z_stream s{};
  // windowBits -15 gives raw deflate without a zlib header, which is the form zip stores.
  Deflater() {
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw AppError::zip("out of memory");
  }
  ~Deflater() { deflateEnd(&s); }
};

ZipEncoder::ZipEncoder(Sink out, int64_t mtime_unix) : out_(std::move(out)), mtime_(mtime_unix) {
  // Worked out once, so every entry carries the same date and time.
  std::tie(dos_time_, dos_date_) = dos_date_time(mtime_unix);
}

ZipEncoder::~ZipEncoder() = default;

void ZipEncoder::put(std::string_view bytes) {
  // Empty pieces never reach the sink.
  if (bytes.empty()) return;
  out_(bytes);
  offset_ += bytes.size();
}

void ZipEncoder::local_header(const Central& c, bool streamed, bool zip64) {
  if (c.name.size() > 0xFFFF) throw AppError::zip("entry name too long");
  std::string h;
  // 30 fixed bytes, plus the name, plus at most 29 bytes of extras (20 for Zip64 and 9 for the
  // time field).
  h.reserve(30 + c.name.size() + 29);
  le32(h, kLocalSig);
  le16(h, zip64 ? 45 : 20);
  le16(h, c.flags);
  le16(h, c.method);
  le16(h, dos_time_);
  le16(h, dos_date_);
  // A streamed entry's checksum and sizes are unknown here. Its flags carry the descriptor bit,
  // and the real values follow the data.
  le32(h, streamed ? 0 : c.crc);
  le32(h, zip64 ? kMax32 : streamed ? 0 : static_cast<uint32_t>(c.compressed));
  le32(h, zip64 ? kMax32 : streamed ? 0 : static_cast<uint32_t>(c.size));
  std::string extra;
  if (zip64) {
    le16(extra, 0x0001);
    le16(extra, 16);
    le64(extra, streamed ? 0 : c.size);
    le64(extra, streamed ? 0 : c.compressed);
  }
  time_extra(extra, mtime_);
  le16(h, static_cast<uint16_t>(c.name.size()));
  le16(h, static_cast<uint16_t>(extra.size()));
  h += c.name;
  h += extra;
  put(h);
}

void ZipEncoder::deflate_piece(std::string_view in, bool last, std::string* whole) {
  if (!z_) z_ = std::make_unique<Deflater>();
  z_stream& s = z_->s;
  if (buf_.empty()) buf_.resize(1 << 16);
  // avail_in is a uInt, so the input is fed in slices of at most 1 GiB.
  constexpr size_t kFeed = size_t{1} << 30;
  do {
    const size_t take = std::min(in.size(), kFeed);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(take);
    in.remove_prefix(take);
    // Only the final slice of the last piece finishes the stream. An empty last piece still gets
    // one pass with Z_FINISH.
    const int flush = last && in.empty() ? Z_FINISH : Z_NO_FLUSH;
    int r = Z_OK;
    do {
      s.next_out = reinterpret_cast<Bytef*>(buf_.data());
      s.avail_out = static_cast<uInt>(buf_.size());
      r = deflate(&s, flush);
      if (r == Z_STREAM_ERROR) throw AppError::zip("deflate failed");
      const std::string_view produced(buf_.data(), buf_.size() - s.avail_out);
      if (whole)
        whole->append(produced);
      else
        put(produced);
      // Every output byte is counted into open_, whether it goes to `whole` or to the sink.
      open_.compressed += produced.size();
    } while (s.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
  } while (!in.empty());
  // Each entry after this one starts a fresh deflate stream on the same state.
  if (last) deflateReset(&s);
}

void ZipEncoder::add_dir(const std::string& name, uint32_t perm) {
  Central c;
  c.name = name;
  c.flags = name_flags(name);
  c.method = kStored;
  c.offset = offset_;
  // The mode goes in the high half and 0x10, the MS-DOS folder bit, in the low byte. For example,
  // perm 0755 gives ((040000|0755)<<16)|0x10.
  c.external = ((kUnixDir | (perm & 07777)) << 16) | 0x10;
  local_header(c, false, false);
  central_.push_back(std::move(c));
}

void ZipEncoder::add_bytes(const std::string& name, std::string_view data, uint32_t perm) {
  // add_bytes clears open_ first, because deflate_piece adds its count there. This also means
  // add_bytes must not be called between begin_stream and end_stream.
  open_ = Central{};
  std::string packed;
  // The whole content is deflated in memory first, so its CRC and both sizes can go into the local
  // header.
  deflate_piece(data, true, &packed);
  Central c;
  c.name = name;
  c.flags = name_flags(name);
  c.method = kDeflated;
  c.offset = offset_;
  c.external = (kUnixFile | (perm & 07777)) << 16;
  c.crc = static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
  c.size = data.size();
  c.compressed = packed.size();
  local_header(c, false, c.size >= kMax32 || c.compressed >= kMax32);
  put(packed);
  central_.push_back(std::move(c));
}

void ZipEncoder::begin_stream(const std::string& name, uint64_t announced, uint32_t perm) {
  open_ = Central{};
  open_.name = name;
  open_.flags = kFlagDescriptor | name_flags(name);
  open_.method = kDeflated;
  open_.offset = offset_;
  open_.external = (kUnixFile | (perm & 07777)) << 16;
  // This is decided before any data is written, because the header and the width of the
  // descriptor's size fields are fixed from here on.
  open_zip64_ = announced >= kStreamZip64From;
  local_header(open_, true, open_zip64_);
}

void ZipEncoder::stream(std::string_view piece) {
  open_.crc = static_cast<uint32_t>(crc32_z(open_.crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size()));
  open_.size += piece.size();
  deflate_piece(piece, false, nullptr);
}

void ZipEncoder::end_stream() {
  deflate_piece({}, true, nullptr);
  std::string d;
  le32(d, kDescriptorSig);
  le32(d, open_.crc);
  if (open_zip64_) {
    le64(d, open_.compressed);
    le64(d, open_.size);
  } else {
    // The descriptor has only 32-bit fields here, so a larger entry throws rather than writing
    // cut-off sizes.
    if (open_.compressed >= kMax32 || open_.size >= kMax32) throw AppError::zip("entry grew past 4 GiB while written");
    le32(d, static_cast<uint32_t>(open_.compressed));
    le32(d, static_cast<uint32_t>(open_.size));
  }
  put(d);
  central_.push_back(std::move(open_));
  // Resetting open_ leaves compressed at zero, ready for the next entry.
  open_ = Central{};
}

void ZipEncoder::finish() {
  const uint64_t cd_start = offset_;
  std::string h;
  for (const Central& c : central_) {
    h.clear();
    std::string extra;
    // Only the values that overflow go into the Zip64 field, in the order size, compressed,
    // offset. A large offset alone gives a field length of 8.
    const bool big_size = c.size >= kMax32, big_packed = c.compressed >= kMax32, big_offset = c.offset >= kMax32;
    if (big_size || big_packed || big_offset) {
      le16(extra, 0x0001);
      le16(extra, static_cast<uint16_t>(8 * (big_size + big_packed + big_offset)));
      if (big_size) le64(extra, c.size);
      if (big_packed) le64(extra, c.compressed);
      if (big_offset) le64(extra, c.offset);
    }
    // This is set before the time field is added, so only a Zip64 field raises the version to 45.
    const uint16_t version = extra.empty() ? 20 : 45;
    time_extra(extra, mtime_);
    le32(h, kDirSig);
    le16(h, (3 << 8) | version);  // made on Unix: the mode is in the external attributes
    le16(h, version);
    le16(h, c.flags);
    le16(h, c.method);
    le16(h, dos_time_);
    le16(h, dos_date_);
    le32(h, c.crc);
    le32(h, low32(c.compressed));
    le32(h, low32(c.size));
    le16(h, static_cast<uint16_t>(c.name.size()));
    le16(h, static_cast<uint16_t>(extra.size()));
    le16(h, 0);  // comment
    le16(h, 0);  // disk
    le16(h, 0);  // internal attributes
    le32(h, c.external);
    le32(h, low32(c.offset));
    h += c.name;
    h += extra;
    put(h);
  }
  const uint64_t cd_size = offset_ - cd_start, n = central_.size();
  std::string end;
  // A Zip64 end record and its locator are added when the entry count reaches 0xFFFF, or when the
  // directory's start or size reaches kMax32.
  if (n >= 0xFFFF || cd_start >= kMax32 || cd_size >= kMax32) {
    // The locator points at the Zip64 record, so this captures the offset before that record is
    // written.
    const uint64_t record = offset_;
    le32(end, kEnd64Sig);
    // This is the size of the record after this field.
    le64(end, 44);
    le16(end, (3 << 8) | 45);
    le16(end, 45);
    le32(end, 0);
    le32(end, 0);
    le64(end, n);
    le64(end, n);
    le64(end, cd_size);
    le64(end, cd_start);
    le32(end, kLocator64Sig);
    le32(end, 0);
    le64(end, record);
    // The total number of disks is one.
    le32(end, 1);
  }
  le32(end, kEndSig);
  le16(end, 0);
  le16(end, 0);
  // Counts over 0xFFFF are held at 0xFFFF; the Zip64 record carries the exact number.
  le16(end, static_cast<uint16_t>(std::min<uint64_t>(n, 0xFFFF)));
  le16(end, static_cast<uint16_t>(std::min<uint64_t>(n, 0xFFFF)));
  le32(end, low32(cd_size));
  le32(end, low32(cd_start));
  le16(end, 0);
  put(end);
}

}  // namespace quor::util
