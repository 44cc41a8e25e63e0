/*
 * Reads single zip entries by the central directory alone. load finds the end record in the file's
 * tail (or its zip64 record through the locator) and checks the directory's claimed count, size
 * and offset against the limits and the file size before reading it. read_directory then records
 * where each directory record starts, and name_at and entry_at parse a record on demand from those
 * bytes. In the strict form, verify_layout walks the local headers in file order and caches each
 * entry's data offset. read_entry finds the data through that cache or the local header, and runs
 * stored, deflated or other data through one check of size and CRC.
 */
#include "util/zip_index.h"

#include <unicode/ucnv.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "base/error.h"
#include "base/fileio.h"
#include "util/archive.h"
#include "util/text.h"
#include "util/zip_format.h"

namespace quor::util {
namespace fs = std::filesystem;

namespace {

using namespace zip;
// 256 KiB: the most read at once for stored data and deflate input, and the largest inflate output
// buffer.
constexpr size_t kChunk = 1 << 18;

// Little-endian, with no bounds check: callers make sure at + 1 lies inside b.
uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | static_cast<uint32_t>(u16(b, at + 2)) << 16; }
// Built from two 32-bit halves, low half first; for example bytes 01 00 00 00 02 00 00 00 give
// 0x0000000200000001.
uint64_t u64(std::string_view b, size_t at) { return u32(b, at) | static_cast<uint64_t>(u32(b, at + 4)) << 32; }

AppError broken(const std::string& what) { return AppError::zip(what); }

// A name in an error text: lossy UTF-8, so a message never carries broken text.
std::string shown(std::string_view name) { return utf8_lossy(name); }

// Fields in 64-bit width, so the classic end record and the zip64 one fill the same struct.
struct EndRecord {
  uint64_t count = 0;
  uint64_t dir_size = 0;
  uint64_t dir_offset = 0;
};

// The zip64 extra field (id 1) replaces the 32-bit fields that hold 0xFFFFFFFF, in the
// order size, compressed size, local offset. True when the field was there.
bool apply_zip64_extra(std::string_view extra, uint64_t* size, uint64_t* comp, uint64_t* off) {
  // The extra field is a run of blocks, each a 2-byte id, a 2-byte length and its data. A block
  // whose length runs past the end stops the walk.
  size_t i = 0;
  while (i + 4 <= extra.size()) {
    uint16_t id = u16(extra, i), len = u16(extra, i + 2);
    if (i + 4 + len > extra.size()) break;
    if (id == 1) {
      std::string_view f = extra.substr(i + 4, len);
      size_t k = 0;
      // Only the fields asked for take 8 bytes each, in this order. If only off is asked for, it
      // is read from the block's first 8 bytes. Asking for none only tests whether the block is
      // there.
      for (uint64_t* v : {size, comp, off}) {
        if (!v) continue;
        if (k + 8 > f.size()) throw broken("zip64 extra field is too short");
        *v = u64(f, k);
        k += 8;
      }
      return true;
    }
    i += 4 + len;
  }
  // A missing block is an error only when a caller needed a value from it.
  if (size || comp || off) throw broken("zip64 extra field is missing");
  return false;
}

// Every position of an end record in `tail` whose comment reaches exactly to the end.
std::vector<size_t> end_records(const std::string& tail) {
  std::vector<size_t> found;
  // Scans backwards from the last start that leaves room for 22 bytes, so found runs from the
  // file's end toward its start. The 2-byte comment length at offset 20 must reach exactly to the
  // end of the tail.
  for (size_t i = tail.size() - kEndSize + 1; i-- > 0;)
    if (u32(tail, i) == kEndSig && i + kEndSize + u16(tail, i + 20) == tail.size()) found.push_back(i);
  return found;
}

// A writer on Unix or macOS: its names are the bytes its file system held.
bool from_unix(const ZipIndex::Entry& e) {
  // The host system is the high byte of made_by; 3 and 19 are the two hosts the comment above
  // names.
  const int host = e.made_by >> 8;
  return host == 3 || host == 19;
}

// CP437, the code page zip names are in unless flagged UTF-8, through ICU's converter.
std::string from_cp437(std::string_view bytes) {
  UErrorCode err = U_ZERO_ERROR;
  // Each CP437 byte becomes at most 3 UTF-8 bytes, plus one byte of room for the terminator ICU
  // may write.
  std::string out(bytes.size() * 3 + 1, '\0');
  int32_t n = ucnv_convert("UTF-8", "ibm-437", out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) throw broken("entry name cannot be read in code page 437: " + shown(bytes));
  out.resize(static_cast<size_t>(n));
  return out;
}

uint32_t crc_of(uint32_t crc, std::string_view piece) {
  while (!piece.empty()) {
    // zlib's crc32 takes a uInt length, so the piece is fed in parts of at most 1 GiB, each
    // continuing the running CRC.
    const auto n = static_cast<uInt>(std::min<size_t>(piece.size(), 1u << 30));
    crc = static_cast<uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), n));
    piece.remove_prefix(n);
  }
  return crc;
}

}  // namespace

std::string ZipIndex::read_at(uint64_t offset, uint64_t len) const {
  // Written as len > file_size_ - offset so that offset + len cannot overflow.
  if (offset > file_size_ || len > file_size_ - offset) throw broken("entry data lies beyond the end of the file");
  std::string buf(len, '\0');
  if (auto ec = file_.read_at(buf.data(), buf.size(), offset)) throw AppError::io(ec);
  bytes_read_ += len;
  return buf;
}

ZipIndex ZipIndex::load(const fs::path& file, const ZipIndexLimits& limits) {
  ZipIndex z;
  z.path_ = file;
  std::error_code ec;
  z.file_ = platform::File::open_regular(file, ec);
  if (ec == platform::FileError::NotRegular) throw base::not_a_regular_file(file);
  if (ec) throw AppError::io(ec);
  z.file_size_ = z.file_.regular_size(ec);
  if (ec) throw AppError::io(ec);
  // A file shorter than one end record (22 bytes) cannot hold one. This also keeps every tail at
  // least 22 bytes long, which end_records needs.
  if (z.file_size_ < kEndSize) throw broken("not a zip archive");

  // The end record sits in the last 22 bytes plus at most a 65,535-byte comment. Jars
  // rarely carry a comment, so a small tail is tried before the whole window; the strict
  // form looks at the whole window for a second end record.
  const uint64_t window = std::min<uint64_t>(z.file_size_, kEndSize + 0xFFFF + kLocatorSize);
  // The window is 22 + 65,535 + 20 = 65,577 bytes; it includes the zip64 locator that sits just
  // before the end record.
  uint64_t tail_len = limits.strict ? window : std::min<uint64_t>(z.file_size_, 4096);
  uint64_t tail_at = z.file_size_ - tail_len;
  std::string tail = z.read_at(tail_at, tail_len);
  std::vector<size_t> ends = end_records(tail);
  // A second read happens only when the 4096-byte tail held no end record and the file is larger
  // than that tail.
  if (ends.empty() && tail_len < window) {
    tail_len = window;
    tail_at = z.file_size_ - tail_len;
    tail = z.read_at(tail_at, tail_len);
    ends = end_records(tail);
  }
  if (ends.empty()) throw broken("not a zip archive (no end of central directory)");
  if (limits.strict && ends.size() > 1) throw broken("zip archive holds more than one end of central directory record");
  // front() is the record nearest the file's end, because end_records lists positions in
  // descending order.
  const size_t end = ends.front();  // the last one in the file

  // Total entry count at offset 10, directory size at 12, directory offset at 16.
  EndRecord rec{u16(tail, end + 10), u32(tail, end + 12), u32(tail, end + 16)};
  uint64_t dir_end = tail_at + end;  // where the directory must end in the strict form
  // Disk numbers at 4 and 6 must be 0, and the entries on this disk (at 8) must equal the total.
  if (limits.strict && (u16(tail, end + 4) != 0 || u16(tail, end + 6) != 0 || u16(tail, end + 8) != u16(tail, end + 10)))
    throw broken("zip archive spans more than one disk");
  // The locator must start exactly 20 bytes before the end record, inside the tail.
  const bool located = end >= kLocatorSize && u32(tail, end - kLocatorSize) == kLocator64Sig;
  // Outside the strict form, the zip64 record is read only when a classic field holds its
  // saturated value.
  if (located && (limits.strict || rec.count == 0xFFFF || rec.dir_size == kMax32 || rec.dir_offset == kMax32)) {
    const uint64_t at = u64(tail, end - kLocatorSize + 8);
    std::string r64 = z.read_at(at, kEnd64Fixed);
    if (u32(r64, 0) != kEnd64Sig) throw broken("zip64 end of central directory is missing");
    // Entry count at 32, directory size at 40, directory offset at 48.
    EndRecord big{u64(r64, 32), u64(r64, 40), u64(r64, 48)};
    if (limits.strict) {
      const bool same = (rec.count == 0xFFFF || rec.count == big.count) &&
                        (rec.dir_size == kMax32 || rec.dir_size == big.dir_size) &&
                        (rec.dir_offset == kMax32 || rec.dir_offset == big.dir_offset);
      // The size at offset 4 counts the bytes after its first 12, so at + 12 + size must land on
      // the locator. The disk numbers at 16 and 20 must be 0, and the per-disk count at 24 must
      // equal the total.
      if (!same || u32(r64, 16) != 0 || u32(r64, 20) != 0 || u64(r64, 24) != big.count ||
          at + 12 + u64(r64, 4) != tail_at + end - kLocatorSize)
        throw broken("zip64 end of central directory disagrees with the end record");
      // With a zip64 record, the directory must end where that record begins rather than at the
      // classic end record.
      dir_end = at;
    }
    rec = big;
  }
  if (rec.count > limits.max_entries) throw broken("central directory claims " + std::to_string(rec.count) + " entries");
  // The subtraction form avoids overflow; dir_size is first known to be no more than file_size_.
  if (rec.dir_size > limits.max_directory_bytes || rec.dir_size > z.file_size_ || rec.dir_offset > z.file_size_ - rec.dir_size)
    throw broken("central directory claims " + std::to_string(rec.dir_size) + " bytes at offset " +
                 std::to_string(rec.dir_offset) + " in a file of " + std::to_string(z.file_size_));
  // Each record takes at least 46 bytes, so 1,000 entries need at least 46,000 directory bytes.
  if (rec.count * kDirFixed > rec.dir_size) throw broken("central directory is too small for its entry count");
  if (limits.strict && rec.dir_offset + rec.dir_size != dir_end)
    throw broken("central directory does not end where the end record begins");

  // Most jars are small enough that the directory already came with the tail.
  if (rec.dir_offset >= tail_at && rec.dir_offset + rec.dir_size <= z.file_size_)
    z.dir_ = tail.substr(rec.dir_offset - tail_at, rec.dir_size);
  else
    z.dir_ = z.read_at(rec.dir_offset, rec.dir_size);
  z.dir_offset_ = rec.dir_offset;
  z.read_directory(rec.count, limits.strict);
  if (limits.strict) z.verify_layout();
  return z;
}

void ZipIndex::read_directory(uint64_t count, bool strict) {
  offsets_.reserve(count);
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + kDirFixed > dir_.size() || u32(dir_, at) != kDirSig) throw broken("central directory is damaged");
    // A record's length is 46 plus its name (length at 28), extra field (30) and comment (32).
    size_t len = kDirFixed + u16(dir_, at + 28) + u16(dir_, at + 30) + u16(dir_, at + 32);
    if (at + len > dir_.size()) throw broken("central directory is damaged");
    // The disk number where the entry starts, at offset 34, must be 0.
    if (strict && u16(dir_, at + 34) != 0) throw broken("zip archive spans more than one disk");
    offsets_.push_back(static_cast<uint32_t>(at));
    at += len;
  }
  if (strict && at != dir_.size())
    throw broken("central directory holds more than the " + std::to_string(count) + " entries its end record counts");
}

std::string_view ZipIndex::name_at(size_t i) const {
  std::string_view rec(dir_.data() + offsets_[i], dir_.size() - offsets_[i]);
  // Safe to slice without a check, since read_directory confirmed that every record fits in dir_.
  return rec.substr(kDirFixed, u16(rec, 28));
}

ZipIndex::Entry ZipIndex::entry_at(size_t i) const {
  std::string_view rec(dir_.data() + offsets_[i], dir_.size() - offsets_[i]);
  const uint16_t name_len = u16(rec, 28);
  Entry e;
  e.made_by = u16(rec, 4);
  e.flags = u16(rec, 8);
  e.method = u16(rec, 10);
  e.crc = u32(rec, 16);
  e.compressed = u32(rec, 20);
  e.size = u32(rec, 24);
  e.external = u32(rec, 38);
  e.local_offset = u32(rec, 42);
  // Only the fields saturated at 0xFFFFFFFF are requested, which keeps them in step with the zip64
  // block's order.
  apply_zip64_extra(rec.substr(kDirFixed + name_len, u16(rec, 30)), e.size == kMax32 ? &e.size : nullptr,
                    e.compressed == kMax32 ? &e.compressed : nullptr, e.local_offset == kMax32 ? &e.local_offset : nullptr);
  return e;
}

std::string ZipIndex::utf8_name_at(size_t i) const {
  const std::string_view raw = name_at(i);
  const Entry e = entry_at(i);
  const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // The UTF-8 flag is tested first, so a flagged name that is not valid UTF-8 throws even when
  // other rules would have accepted it.
  if (e.flags & kFlagUtf8) {
    if (!is_valid_utf8(raw)) throw broken("entry name is marked UTF-8 but is not: " + shown(raw));
    return std::string(raw);
  }
  if (ascii) return std::string(raw);
  if (from_unix(e)) return utf8_lossy(raw);
  return from_cp437(raw);
}

bool ZipIndex::name_readable_at(size_t i) const { return !(entry_at(i).flags & kFlagUtf8) || is_valid_utf8(name_at(i)); }

std::string ZipIndex::disk_name_at(size_t i) const {
  const Entry e = entry_at(i);
  // A Unix writer's unflagged name is returned as raw bytes, even when it is not UTF-8.
  if (!(e.flags & kFlagUtf8) && from_unix(e)) return std::string(name_at(i));
  return utf8_name_at(i);
}

ZipIndex::Kind ZipIndex::kind_at(size_t i) const {
  const std::string_view name = name_at(i);
  const Entry e = entry_at(i);
  // The POSIX file-type bits (mask 0170000) of the mode in the high 16 bits; only Unix writers
  // have them, and other writers get 0.
  const uint32_t type = from_unix(e) ? (e.external >> 16) & 0170000 : 0;
  // A trailing separator wins over any mode, so a name ending in "/" is a folder even with a
  // regular-file mode.
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return Kind::Folder;
  if (type == 0040000) return Kind::Folder;
  if (type == 0120000) return Kind::Link;
  // A mode that is neither a folder, a link nor a regular file (a device, FIFO or socket) is
  // Special.
  if (type != 0 && type != 0100000) return Kind::Special;
  if ((e.external & 0x10) != 0 && !from_unix(e)) return Kind::Folder;  // MS-DOS folder attribute
  return Kind::File;
}

// The strict check of the local headers: each entry's header, data and data descriptor lie
// right after the one before it, from the start of the file to the directory, and say what
// its record says.
void ZipIndex::verify_layout() {
  std::vector<size_t> order(offsets_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<Entry> entries(offsets_.size());
  // The views point into dir_, so they stay valid for this call. Duplicates are compared as raw
  // bytes.
  std::set<std::string_view> names;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i] = entry_at(i);
    if (!names.insert(name_at(i)).second) throw broken("entry " + shown(name_at(i)) + " is listed twice");
  }
  // Entries are walked in the order of their local offsets, so each one's end predicts the next
  // one's start.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].local_offset < entries[b].local_offset; });
  // A non-empty data_at_ tells data_offset that the offsets were cached here.
  data_at_.assign(offsets_.size(), 0);
  uint64_t expected = 0;
  for (size_t i : order) {
    const Entry& e = entries[i];
    const std::string_view name = name_at(i);
    auto disagrees = [&](const char* what) {
      return broken("local header of " + shown(name) + " disagrees with the central directory (" + what + ")");
    };
    // The first entry must start at offset 0, and no gap or overlap is allowed between entries.
    if (e.local_offset != expected)
      throw broken("entry " + shown(name) + " does not begin where the entry before it ends (" +
                   std::to_string(e.local_offset) + " instead of " + std::to_string(expected) + ")");
    if (e.flags & kFlagEncrypted) throw broken("entry " + shown(name) + " is encrypted");
    if (e.local_offset > dir_offset_ || dir_offset_ - e.local_offset < kLocalFixed)
      throw broken("local header of " + shown(name) + " is missing");
    // One read for the header with its name and a usual extra field; a longer one is read apart.
    const uint64_t room = dir_offset_ - e.local_offset;
    // The read is capped by room so that it never reaches into the directory.
    const std::string head = read_at(e.local_offset, std::min<uint64_t>(room, kLocalFixed + name.size() + 64));
    const std::string_view local(head);
    if (u32(local, 0) != kLocalSig) throw broken("local header of " + shown(name) + " is missing");
    // Name length at offset 26 and extra length at 28.
    const uint64_t vars = uint64_t{u16(local, 26)} + u16(local, 28);
    if (vars > room - kLocalFixed) throw disagrees("name");
    const std::string more = kLocalFixed + vars <= head.size() ? head.substr(kLocalFixed, vars)
                                                               : read_at(e.local_offset + kLocalFixed, vars);
    if (std::string_view(more).substr(0, u16(local, 26)) != name) throw disagrees("name");
    if (u16(local, 8) != e.method) throw disagrees("method");
    const uint16_t flags = u16(local, 6);
    // Only the encryption and descriptor bits must match; other flag bits may differ.
    if ((flags & (kFlagEncrypted | kFlagDescriptor)) != (e.flags & (kFlagEncrypted | kFlagDescriptor)))
      throw disagrees("flags");
    // Compressed size at 18, uncompressed size at 22; the CRC is at 14.
    uint64_t comp = u32(local, 18), size = u32(local, 22);
    const std::string_view extra = std::string_view(more).substr(u16(local, 26));
    // This decides the width of the descriptor's sizes: 8 bytes when the local header has a zip64
    // block or the directory's sizes reach 0xFFFFFFFF.
    const bool zip64 = apply_zip64_extra(extra, nullptr, nullptr, nullptr) || e.compressed >= kMax32 || e.size >= kMax32;
    // A local header's zip64 field holds both sizes whenever either needs it.
    if (size == kMax32 || comp == kMax32) apply_zip64_extra(extra, &size, &comp, nullptr);
    // With a data descriptor the header was written before the data was known: writers fill
    // it with zeros, with the uncompressed size alone (Info-ZIP writing to a pipe), or with
    // whatever they guessed. The descriptor after the data is what is compared then.
    if (!(flags & kFlagDescriptor) && (u32(local, 14) != e.crc || comp != e.compressed || size != e.size))
      throw disagrees("CRC or sizes");
    const uint64_t data_at = e.local_offset + kLocalFixed + vars;
    if (e.compressed > dir_offset_ - data_at) throw broken("entry data of " + shown(name) + " runs into the directory");
    expected = data_at + e.compressed;
    if (flags & kFlagDescriptor) {
      // At most 24 bytes are needed: a 4-byte signature, a 4-byte CRC and two 8-byte sizes.
      const std::string d = read_at(expected, std::min<uint64_t>(24, dir_offset_ - expected));
      const size_t sig = d.size() >= 4 && u32(d, 0) == kDescriptorSig ? 4 : 0;
      // The signature is optional. With a signature and zip64 the length is 4 + 4 + 16 = 24;
      // without a signature and with classic sizes it is 0 + 4 + 8 = 12.
      const size_t len = sig + 4 + (zip64 ? 16 : 8);
      if (d.size() < len) throw disagrees("data descriptor");
      const uint64_t d_comp = zip64 ? u64(d, sig + 4) : u32(d, sig + 4);
      const uint64_t d_size = zip64 ? u64(d, sig + 12) : u32(d, sig + 8);
      if (u32(d, sig) != e.crc || d_comp != e.compressed || d_size != e.size) throw disagrees("data descriptor");
      expected += len;
    }
    data_at_[i] = data_at;
  }
  // The last entry, with its descriptor, must end exactly where the directory starts.
  if (expected != dir_offset_)
    throw broken("zip archive holds " + std::to_string(dir_offset_ - expected) +
                 " bytes between its last entry and its directory");
}

std::optional<ZipIndex::Entry> ZipIndex::find(std::string_view name) const {
  // A linear scan over raw names, so the first of any duplicates wins.
  for (size_t i = 0; i < offsets_.size(); ++i)
    if (name_at(i) == name) return entry_at(i);
  return std::nullopt;
}

std::optional<std::string> ZipIndex::read(std::string_view name, uint64_t max_size) const {
  std::string data;
  if (!read_into(name, max_size, data)) return std::nullopt;
  return data;
}

bool ZipIndex::read_into(std::string_view name, uint64_t max_size, std::string& out) const {
  for (size_t i = 0; i < offsets_.size(); ++i) {
    if (name_at(i) != name) continue;
    out.clear();
    read_entry(i, max_size, [&](std::string_view piece) {
      // On the first piece, the buffer is reserved to the stated size; clear() above keeps its
      // capacity from earlier reads.
      if (out.empty()) out.reserve(entry_at(i).size);
      out.append(piece);
    });
    return true;
  }
  return false;
}

uint64_t ZipIndex::data_offset(size_t i, const Entry& e) const {
  // Strict archives use the offset cached at load. Otherwise the local header is read each time,
  // and its own extra length (which may differ from the directory's) places the data.
  if (!data_at_.empty()) return data_at_[i];
  const std::string_view name = name_at(i);
  std::string local = read_at(e.local_offset, kLocalFixed);
  if (u32(local, 0) != kLocalSig) throw broken("local header of " + shown(name) + " is missing");
  if (read_at(e.local_offset + kLocalFixed, u16(local, 26)) != name)
    throw broken("local header of " + shown(name) + " disagrees with the central directory (name)");
  return e.local_offset + kLocalFixed + u16(local, 26) + u16(local, 28);
}

void ZipIndex::read_entry(size_t i, uint64_t max_size, const std::function<void(std::string_view)>& out) const {
  const Entry e = entry_at(i);
  const std::string_view name = name_at(i);
  // Refused on the stated size before any data is read; deliver then enforces that same size as
  // the data arrives.
  if (e.size > max_size)
    throw broken("entry " + shown(name) + " states " + std::to_string(e.size) + " bytes, more than the allowed " +
                 std::to_string(max_size));
  if (e.flags & kFlagEncrypted) throw broken("entry " + shown(name) + " is encrypted");
  const uint64_t data_at = data_offset(i, e);
  if (data_at > file_size_ || e.compressed > file_size_ - data_at)
    throw broken("entry data lies beyond the end of the file");
  uint32_t crc = 0;
  uint64_t produced = 0;
  // Stored or deflated data with bytes present still goes through the decoders below, so a
  // non-empty stream claiming size 0 is caught.
  if (e.size == 0 && (e.compressed == 0 || (e.method != 0 && e.method != 8))) {
    // Nothing to produce: some writers store an empty file without any compressed bytes, and
    // the archive library fails on some empty streams of the other methods (LZMA).
    if (e.crc != 0) throw broken("entry " + shown(name) + " fails its CRC check");
    return;
  }
  // Every decoder's output passes here, so the size limit is checked before a piece reaches out,
  // and the CRC covers everything delivered.
  auto deliver = [&](std::string_view piece) {
    produced += piece.size();
    if (produced > e.size) throw broken("entry " + shown(name) + " holds more data than its stated size");
    crc = crc_of(crc, piece);
    out(piece);
  };
  if (e.method == 0) {
    if (e.compressed != e.size) throw broken("stored entry " + shown(name) + " has the wrong size");
    for (uint64_t done = 0; done < e.compressed;) {
      const std::string piece = read_at(data_at + done, std::min<uint64_t>(kChunk, e.compressed - done));
      done += piece.size();
      deliver(piece);
    }
  } else if (e.method == 8) {
    inflate_to(e, data_at, name, deliver);
  } else {
    decode_zip_data(
        e.method, e.flags, e.compressed, e.size, e.crc,
        [&](char* buf, size_t n, uint64_t offset) {
          if (auto ec = file_.read_at(buf, n, data_at + offset)) throw AppError::io(ec);
          bytes_read_ += n;
        },
        deliver);
  }
  if (produced != e.size) throw broken("entry " + shown(name) + " holds less data than its stated size");
  if (crc != e.crc) throw broken("entry " + shown(name) + " fails its CRC check");
}

struct ZipIndex::Inflater {
  z_stream zs{};
  Inflater() {
    // Negative window bits select raw deflate without a zlib header, which is how zip stores it.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) throw broken("inflate could not start");
  }
  ~Inflater() { inflateEnd(&zs); }
};

void ZipIndex::inflate_to(const Entry& e, uint64_t data_at, std::string_view name,
                          const std::function<void(std::string_view)>& out) const {
  // Created on the first deflated entry, then reset for each later one. Copies of this ZipIndex
  // share the state through the shared_ptr.
  if (!inflater_)
    inflater_ = std::make_shared<Inflater>();
  else
    inflateReset(&inflater_->zs);
  z_stream& zs = inflater_->zs;
  // The output buffer is no larger than the entry needs; a size of 0 still gets 1 byte so inflate
  // has room.
  std::string in, buf(std::min<uint64_t>(kChunk, std::max<uint64_t>(e.size, 1)), '\0');
  uint64_t fed = 0;
  int r = Z_OK;
  while (r != Z_STREAM_END) {
    // New input is read only once zlib has used up the previous chunk, since next_in points into
    // in.
    if (zs.avail_in == 0 && fed < e.compressed) {
      in = read_at(data_at + fed, std::min<uint64_t>(kChunk, e.compressed - fed));
      fed += in.size();
      zs.next_in = reinterpret_cast<Bytef*>(in.data());
      zs.avail_in = static_cast<uInt>(in.size());
    }
    zs.next_out = reinterpret_cast<Bytef*>(buf.data());
    zs.avail_out = static_cast<uInt>(buf.size());
    r = inflate(&zs, Z_NO_FLUSH);
    const size_t got = buf.size() - zs.avail_out;
    if (got > 0) out(std::string_view(buf.data(), got));
    if (r == Z_STREAM_END) break;
    // No progress with all input given means the data ends before its deflate stream does.
    const bool starved = r == Z_BUF_ERROR && got == 0 && zs.avail_in == 0 && fed == e.compressed;
    // Other zlib errors are fatal, as is a Z_BUF_ERROR that produced nothing while input was still
    // waiting.
    if ((r != Z_OK && r != Z_BUF_ERROR) || starved || (r == Z_BUF_ERROR && got == 0 && zs.avail_in > 0))
      throw broken("entry " + shown(name) + " does not inflate to its stated size");
  }
  // After the stream ends, no compressed bytes may remain, either unconsumed in the buffer or not
  // yet read.
  if (zs.avail_in != 0 || fed != e.compressed)
    throw broken("entry " + shown(name) + " holds more data than its deflate stream");
}

}  // namespace quor::util
