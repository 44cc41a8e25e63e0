#include "util/zip_index.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "util/archive.h"

namespace quor::util {
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kEnd64Sig = 0x06064b50;
constexpr uint32_t kLocator64Sig = 0x07064b50;
constexpr uint32_t kDirSig = 0x02014b50;
constexpr uint32_t kLocalSig = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kDirFixed = 46;
constexpr size_t kLocalFixed = 30;

uint16_t u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
uint32_t u32(std::string_view b, size_t at) { return u16(b, at) | static_cast<uint32_t>(u16(b, at + 2)) << 16; }
uint64_t u64(std::string_view b, size_t at) { return u32(b, at) | static_cast<uint64_t>(u32(b, at + 4)) << 32; }

AppError broken(const std::string& what) { return AppError::zip(what); }

struct EndRecord {
  uint64_t count = 0;
  uint64_t dir_size = 0;
  uint64_t dir_offset = 0;
};

// The zip64 extra field (id 1) replaces the 32-bit fields that hold 0xFFFFFFFF, in the
// order size, compressed size, local offset.
void apply_zip64_extra(std::string_view extra, ZipIndex::Entry& e, bool big_size, bool big_comp, bool big_off) {
  size_t i = 0;
  while (i + 4 <= extra.size()) {
    uint16_t id = u16(extra, i), len = u16(extra, i + 2);
    if (i + 4 + len > extra.size()) break;
    if (id == 1) {
      std::string_view f = extra.substr(i + 4, len);
      size_t k = 0;
      auto take = [&](uint64_t& v) {
        if (k + 8 > f.size()) throw broken("zip64 extra field is too short");
        v = u64(f, k);
        k += 8;
      };
      if (big_size) take(e.size);
      if (big_comp) take(e.compressed);
      if (big_off) take(e.local_offset);
      return;
    }
    i += 4 + len;
  }
  if (big_size || big_comp || big_off) throw broken("zip64 extra field is missing");
}

}  // namespace

std::string ZipIndex::read_at(uint64_t offset, uint64_t len) const {
  if (offset > file_size_ || len > file_size_ - offset) throw broken("entry data lies beyond the end of the file");
  std::string buf(len, '\0');
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  in_.read(buf.data(), static_cast<std::streamsize>(len));
  if (static_cast<uint64_t>(in_.gcount()) != len) throw AppError::io("read failed: " + path_.string());
  bytes_read_ += len;
  return buf;
}

ZipIndex ZipIndex::open(const fs::path& file, const ZipIndexLimits& limits) {
  ZipIndex z;
  z.path_ = file;
  std::error_code ec;
  z.file_size_ = fs::file_size(file, ec);
  if (ec) throw AppError::io(ec);
  z.in_.open(file, std::ios::binary);
  if (!z.in_) throw AppError::io("cannot open " + file.string());
  if (z.file_size_ < kEndSize) throw broken("not a zip archive");

  // The end record sits in the last 22 bytes plus at most a 65,535-byte comment. Jars
  // rarely carry a comment, so a small tail is tried before the whole window.
  auto find_end = [](const std::string& tail) {
    for (size_t i = tail.size() - kEndSize + 1; i-- > 0;)
      if (u32(tail, i) == kEndSig && i + kEndSize + u16(tail, i + 20) == tail.size()) return i;
    return std::string::npos;
  };
  uint64_t tail_len = std::min<uint64_t>(z.file_size_, 4096);
  uint64_t tail_at = z.file_size_ - tail_len;
  std::string tail = z.read_at(tail_at, tail_len);
  size_t end = find_end(tail);
  if (end == std::string::npos && tail_len < z.file_size_) {
    tail_len = std::min<uint64_t>(z.file_size_, kEndSize + 0xFFFF + 20);
    tail_at = z.file_size_ - tail_len;
    tail = z.read_at(tail_at, tail_len);
    end = find_end(tail);
  }
  if (end == std::string::npos) throw broken("not a zip archive (no end of central directory)");

  EndRecord rec{u16(tail, end + 10), u32(tail, end + 12), u32(tail, end + 16)};
  if ((rec.count == 0xFFFF || rec.dir_size == 0xFFFFFFFF || rec.dir_offset == 0xFFFFFFFF) && end >= 20 &&
      u32(tail, end - 20) == kLocator64Sig) {
    uint64_t at = u64(tail, end - 20 + 8);
    std::string r64 = z.read_at(at, 56);
    if (u32(r64, 0) != kEnd64Sig) throw broken("zip64 end of central directory is missing");
    rec = {u64(r64, 32), u64(r64, 40), u64(r64, 48)};
  }
  if (rec.count > limits.max_entries) throw broken("central directory claims " + std::to_string(rec.count) + " entries");
  if (rec.dir_size > limits.max_directory_bytes || rec.dir_size > z.file_size_ || rec.dir_offset > z.file_size_ - rec.dir_size)
    throw broken("central directory claims " + std::to_string(rec.dir_size) + " bytes at offset " +
                 std::to_string(rec.dir_offset) + " in a file of " + std::to_string(z.file_size_));
  if (rec.count * kDirFixed > rec.dir_size) throw broken("central directory is too small for its entry count");

  // Most jars are small enough that the directory already came with the tail.
  if (rec.dir_offset >= tail_at && rec.dir_offset + rec.dir_size <= z.file_size_)
    z.dir_ = tail.substr(rec.dir_offset - tail_at, rec.dir_size);
  else
    z.dir_ = z.read_at(rec.dir_offset, rec.dir_size);

  z.offsets_.reserve(rec.count);
  size_t at = 0;
  for (uint64_t i = 0; i < rec.count; ++i) {
    if (at + kDirFixed > z.dir_.size() || u32(z.dir_, at) != kDirSig) throw broken("central directory is damaged");
    size_t len = kDirFixed + u16(z.dir_, at + 28) + u16(z.dir_, at + 30) + u16(z.dir_, at + 32);
    if (at + len > z.dir_.size()) throw broken("central directory is damaged");
    z.offsets_.push_back(static_cast<uint32_t>(at));
    at += len;
  }
  return z;
}

std::string_view ZipIndex::name_at(size_t i) const {
  std::string_view rec(dir_.data() + offsets_[i], dir_.size() - offsets_[i]);
  return rec.substr(kDirFixed, u16(rec, 28));
}

ZipIndex::Entry ZipIndex::entry_at(size_t i) const {
  std::string_view rec(dir_.data() + offsets_[i], dir_.size() - offsets_[i]);
  const uint16_t name_len = u16(rec, 28);
  Entry e;
  e.flags = u16(rec, 8);
  e.method = u16(rec, 10);
  e.compressed = u32(rec, 20);
  e.size = u32(rec, 24);
  e.local_offset = u32(rec, 42);
  apply_zip64_extra(rec.substr(kDirFixed + name_len, u16(rec, 30)), e, e.size == 0xFFFFFFFF, e.compressed == 0xFFFFFFFF,
                    e.local_offset == 0xFFFFFFFF);
  return e;
}

std::optional<ZipIndex::Entry> ZipIndex::find(std::string_view name) const {
  for (size_t i = 0; i < offsets_.size(); ++i)
    if (name_at(i) == name) return entry_at(i);
  return std::nullopt;
}

std::optional<std::string> ZipIndex::read(std::string_view name, uint64_t max_size) const {
  auto e = find(name);
  if (!e) return std::nullopt;
  if (e->size > max_size)
    throw broken("entry " + std::string(name) + " states " + std::to_string(e->size) + " bytes, more than the allowed " +
                 std::to_string(max_size));
  if (e->flags & 1) throw broken("entry " + std::string(name) + " is encrypted");
  if (e->method != 0 && e->method != 8) {
    // Rare methods: the general reader handles them (and walks the archive to get there).
    auto data = zip_read_entry(ZipSource::file(path_), name, max_size);
    bytes_read_ += e->compressed;
    return data;
  }
  return inflate_entry(*e, name, max_size);
}

struct ZipIndex::Inflater {
  z_stream zs{};
  Inflater() {
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) throw broken("inflate could not start");
  }
  ~Inflater() { inflateEnd(&zs); }
};

std::string ZipIndex::inflate_entry(const Entry& e, std::string_view name, uint64_t max_size) const {
  std::string local = read_at(e.local_offset, kLocalFixed);
  if (u32(local, 0) != kLocalSig) throw broken("local header of " + std::string(name) + " is missing");
  uint64_t data_at = e.local_offset + kLocalFixed + u16(local, 26) + u16(local, 28);
  std::string raw = read_at(data_at, e.compressed);
  if (e.size == 0 && e.method == 8) return {};
  if (e.method == 0) {
    if (raw.size() != e.size) throw broken("stored entry " + std::string(name) + " has the wrong size");
    return raw;
  }
  std::string out(e.size, '\0');
  if (!inflater_)
    inflater_ = std::make_shared<Inflater>();
  else
    inflateReset(&inflater_->zs);
  z_stream& zs = inflater_->zs;
  zs.next_in = reinterpret_cast<Bytef*>(raw.data());
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int r = inflate(&zs, Z_FINISH);
  uint64_t produced = zs.total_out;
  // Z_BUF_ERROR with a full buffer means the stream holds more than the directory said.
  if (r != Z_STREAM_END || produced != e.size)
    throw broken("entry " + std::string(name) + " does not inflate to its stated size");
  return out;
}

}  // namespace quor::util
