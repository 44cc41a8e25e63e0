/*
 * Builds archive fixtures in memory. make_zip writes each entry's local header and body and
 * collects the matching central directory records, then appends the directory and the end record.
 * File bodies come from raw_deflate through zlib, or from libarchive's raw-format writer with one
 * compression filter, and pack pairs each body with its zip method number. build_raw_zip assembles
 * the same three record kinds from raw_local, raw_central and raw_end, where each field can be set
 * to disagree. make_tar_gz has libarchive write a pax tar through gzip, collecting the output
 * through the append_out callback. Each libarchive failure becomes a runtime_error that carries
 * the library's message.
 */
#include "zipfix.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <stdexcept>

namespace quor::testkit {

const char* zip_method_name(ZipMethod m) {
  switch (m) {
    case ZipMethod::Stored: return "stored";
    case ZipMethod::Deflate: return "deflate";
    case ZipMethod::Bzip2: return "bzip2";
    case ZipMethod::Lzma: return "lzma";
    case ZipMethod::Xz: return "xz";
    case ZipMethod::Zstd: return "zstd";
  }
  return "?";
}

namespace {

// Write callback for archive_write_open2. The client pointer is the std::string that was handed to
// open. Returning n tells libarchive that the whole buffer was taken.
la_ssize_t append_out(archive*, void* client, const void* buf, size_t n) {
  static_cast<std::string*>(client)->append(static_cast<const char*>(buf), n);
  return static_cast<la_ssize_t>(n);
}

// Builds the message from the step name and libarchive's error text, or "?" when there is no
// handle or no text.
[[noreturn]] void fail(archive* a, const char* what) {
  std::string msg = std::string("zip fixture: ") + what + ": " +
                    (a && archive_error_string(a) ? archive_error_string(a) : "?");
  throw std::runtime_error(msg);
}

// One compressed stream made by libarchive's writer filters (raw format: no container).
std::string filter_stream(const std::string& data, int (*add_filter)(archive*)) {
  std::string out;
  archive* a = archive_write_new();
  if (archive_write_set_format_raw(a) != ARCHIVE_OK) fail(a, "raw format");
  if (add_filter(a) != ARCHIVE_OK) fail(a, "filter");
  // One byte per last block means no padding. The output ends exactly where the compressed stream
  // ends, instead of being rounded up to a tar-style block size.
  archive_write_set_bytes_in_last_block(a, 1);
  // Only the write callback is given; the open and close callbacks are null.
  if (archive_write_open2(a, &out, nullptr, &append_out, nullptr, nullptr) != ARCHIVE_OK) fail(a, "open");
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "data");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
  if (archive_write_header(a, e) != ARCHIVE_OK) fail(a, "header");
  // Zero-length data is not written. The header and close calls still produce the filter's
  // complete (empty) stream.
  if (!data.empty() && archive_write_data(a, data.data(), data.size()) < 0) fail(a, "data");
  if (archive_write_close(a) != ARCHIVE_OK) fail(a, "close");
  archive_entry_free(e);
  archive_write_free(a);
  return out;
}

// One compressed body with the zip header fields that depend on how it was made: method number,
// version needed to extract, and general-purpose flag bits.
struct Packed {
  uint16_t method;
  uint16_t version_needed;
  uint16_t flags;
  std::string data;
};

// Maps each ZipMethod to its zip method number and version needed: stored 0/10, deflate 8/20,
// bzip2 12/46, LZMA 14/63, zstd 93/63, xz 95/63. For bzip2, xz and zstd the body is the filter's
// whole output, taken unchanged.
Packed pack(const std::string& data, ZipMethod m) {
  switch (m) {
    case ZipMethod::Stored: return {0, 10, 0, data};
    case ZipMethod::Deflate: return {8, 20, 0, raw_deflate(data)};
    case ZipMethod::Bzip2: return {12, 46, 0, filter_stream(data, archive_write_add_filter_bzip2)};
    case ZipMethod::Xz: return {95, 63, 0, filter_stream(data, archive_write_add_filter_xz)};
    case ZipMethod::Zstd: return {93, 63, 0, filter_stream(data, archive_write_add_filter_zstd)};
    case ZipMethod::Lzma: {
      // The filter writes the ".lzma" form: 5 property bytes, 8 size bytes, the stream. A zip
      // entry wants the encoder version, the property length, the properties and the stream;
      // flag bit 1 says the stream ends with an end marker (the size was unknown to it).
      std::string alone = filter_stream(data, archive_write_add_filter_lzma);
      // 13 is the 5 property bytes plus the 8 size bytes of the .lzma header. Anything shorter has
      // no stream after the header to copy.
      if (alone.size() < 13) throw std::runtime_error("lzma stream too short");
      std::string z;
      // Two encoder-version bytes, then the property length 5 written as a little-endian 16-bit
      // value (5, 0).
      z += static_cast<char>(9);
      z += static_cast<char>(20);
      z += static_cast<char>(5);
      z += static_cast<char>(0);
      z += alone.substr(0, 5);
      // Drops the 8 size bytes. For example, a 40-byte .lzma output becomes 4 + 5 + 27 = 36 bytes.
      z += alone.substr(13);
      // Flags value 2 is bit 1, the end-marker bit described above.
      return {14, 63, 2, z};
    }
  }
  // Reached only when m holds a value outside the enumerators.
  throw std::logic_error("method");
}

// Little-endian writers. le16 keeps only the low 16 bits of v, so le32(s, 0x04034b50) appends the
// bytes 50 4b 03 04.
void le16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
void le32(std::string& s, uint32_t v) {
  le16(s, v & 0xffff);
  le16(s, v >> 16);
}

}  // namespace

std::string raw_deflate(const std::string& data) {
  z_stream z{};
  // Negative window bits (-15) select a raw deflate stream with no zlib header or trailer, at
  // level 6 and memLevel 8.
  if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  // deflateBound is zlib's worst-case size for the whole input, so a single Z_FINISH call has room
  // to end the stream. The 16 bytes are spare.
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  // Shrinks the buffer to the bytes actually produced.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string make_zip(const std::vector<FixEntry>& entries, ZipMethod method) {
  std::string out, central;
  const uint16_t dos_time = 0, dos_date = (1 << 5) | 1;  // 1980-01-01 00:00
  for (const auto& e : entries) {
    Packed p;
    uint32_t mode = 0;
    switch (e.kind) {
      case FixEntry::Kind::File:
        p = pack(e.data, method);
        // File-type bits from libarchive's AE_ constants plus permission bits masked to 12 bits.
        // The result goes into the upper half of the external attributes.
        mode = AE_IFREG | (e.mode & 07777);
        break;
      case FixEntry::Kind::Dir:
        p = {0, 10, 0, ""};
        mode = AE_IFDIR | (e.mode & 07777);
        break;
      case FixEntry::Kind::Symlink:
      case FixEntry::Kind::Hardlink:  // zip has no hard links; store as a link entry too
        p = {0, 10, 0, e.data};
        mode = AE_IFLNK | 0777;
        break;
    }
    // The CRC and uncompressed size cover the content as given. For links that is the target text,
    // and for folders it is nothing. For a folder, the temporary empty string lives as long as the
    // reference.
    const std::string& raw = e.kind == FixEntry::Kind::Dir ? std::string() : e.data;
    uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size())));
    uint16_t flags = static_cast<uint16_t>(p.flags | 0x800);  // names are UTF-8
    // Taken before the header is written, so the central record points back to the start of this
    // local header.
    uint32_t offset = static_cast<uint32_t>(out.size());

    // Local file header signature, then: version needed, flags, method, time, date, CRC,
    // compressed size, uncompressed size, name length, and extra-field length 0.
    le32(out, 0x04034b50);
    le16(out, p.version_needed);
    le16(out, flags);
    le16(out, p.method);
    le16(out, dos_time);
    le16(out, dos_date);
    le32(out, crc);
    le32(out, static_cast<uint32_t>(p.data.size()));
    le32(out, static_cast<uint32_t>(raw.size()));
    le16(out, static_cast<uint32_t>(e.name.size()));
    le16(out, 0);
    out += e.name;
    out += p.data;

    // The central directory record repeats the local fields. It adds version made by, comment
    // length, disk number, internal attributes, external attributes and the local header's offset.
    le32(central, 0x02014b50);
    le16(central, (3 << 8) | 63);  // made on Unix, so the mode bits count
    le16(central, p.version_needed);
    le16(central, flags);
    le16(central, p.method);
    le16(central, dos_time);
    le16(central, dos_date);
    le32(central, crc);
    le32(central, static_cast<uint32_t>(p.data.size()));
    le32(central, static_cast<uint32_t>(raw.size()));
    le16(central, static_cast<uint32_t>(e.name.size()));
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    le16(central, 0);
    // External attributes: the Unix mode shifted into the upper 16 bits, plus 0x10, the DOS
    // directory bit, for folders. For example, a file with mode 0644 stores (0100000 | 0644) <<
    // 16.
    le32(central, (mode << 16) | (e.kind == FixEntry::Kind::Dir ? 0x10 : 0));
    le32(central, offset);
    central += e.name;
  }
  // The directory starts right after the last entry's body. The end record's offset must match it
  // exactly.
  uint32_t cd_offset = static_cast<uint32_t>(out.size());
  out += central;
  le32(out, 0x06054b50);
  // Disk numbers 0 and 0, entry counts on this disk and in total, directory size and offset, and a
  // comment length of 0.
  le16(out, 0);
  le16(out, 0);
  le16(out, static_cast<uint32_t>(entries.size()));
  le16(out, static_cast<uint32_t>(entries.size()));
  le32(out, static_cast<uint32_t>(central.size()));
  le32(out, cd_offset);
  le16(out, 0);
  return out;
}

namespace {
// Only method 8 is deflated. Any other method number keeps data as given, so method 0 means
// stored, and any other id writes the raw bytes under that id.
std::string packed_data(const RawEntry& e) { return e.method == 8 ? raw_deflate(e.data) : e.data; }
uint32_t crc_of(const std::string& d) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(d.data()), static_cast<uInt>(d.size())));
}
}  // namespace

// Each field comes from the entry, with local_name, local_method and local_size replacing name,
// method and size where they are set. The CRC is always of the uncompressed data, and the
// compressed size is always the length of the packed bytes.
std::string raw_local(const RawEntry& e) {
  const std::string packed = packed_data(e);
  const std::string name = e.local_name.value_or(e.name);
  std::string out;
  le32(out, 0x04034b50);
  // Version needed is fixed at 20 in both raw record kinds. The date is the same fixed one
  // make_zip uses.
  le16(out, 20);
  le16(out, e.flags);
  le16(out, e.local_method.value_or(e.method));
  le16(out, 0);
  le16(out, (1 << 5) | 1);
  le32(out, crc_of(e.data));
  le32(out, static_cast<uint32_t>(packed.size()));
  le32(out, static_cast<uint32_t>(e.local_size.value_or(e.data.size())));
  le16(out, static_cast<uint32_t>(name.size()));
  le16(out, 0);
  return out + name + packed;
}

// `offset` must be the local header's position in the finished zip, counting any bytes placed
// ahead of it.
std::string raw_central(const RawEntry& e, uint32_t offset) {
  std::string out;
  le32(out, 0x02014b50);
  le16(out, e.made_by);
  le16(out, 20);
  le16(out, e.flags);
  le16(out, e.method);
  le16(out, 0);
  le16(out, (1 << 5) | 1);
  le32(out, crc_of(e.data));
  le32(out, static_cast<uint32_t>(packed_data(e).size()));
  // central_size replaces only the uncompressed size. The compressed size stays the packed length.
  le32(out, static_cast<uint32_t>(e.central_size.value_or(e.data.size())));
  le16(out, static_cast<uint32_t>(e.name.size()));
  le16(out, 0);
  le16(out, 0);
  le16(out, 0);
  le16(out, 0);
  le32(out, e.external);
  le32(out, offset);
  return out + e.name;
}

std::string raw_end(uint16_t count, uint32_t dir_size, uint32_t dir_offset, uint16_t comment_size) {
  std::string out;
  le32(out, 0x06054b50);
  le16(out, 0);
  le16(out, 0);
  le16(out, count);
  le16(out, count);
  le32(out, dir_size);
  le32(out, dir_offset);
  le16(out, comment_size);
  return out;
}

// Offsets are read from the growing output, so `before` shifts every one of them. For example, 10
// bytes before gives the first entry offset 10. Entries with `listed` false are written but left
// out of both the directory and the default count.
std::string build_raw_zip(const RawZip& z) {
  std::string out = z.before, dir;
  uint16_t listed = 0;
  for (const auto& e : z.entries) {
    const auto offset = static_cast<uint32_t>(out.size());
    out += raw_local(e);
    if (!e.listed) continue;
    dir += raw_central(e, offset);
    ++listed;
  }
  // These bytes come before dir_offset is taken, so the end record still points exactly at the
  // first central record.
  out += z.after_entries;
  const auto dir_offset = static_cast<uint32_t>(out.size());
  out += dir;
  // `count` replaces the number of listed entries only in the end record. The comment length is
  // the real one, and the comment itself goes last.
  out += raw_end(z.count.value_or(listed), static_cast<uint32_t>(dir.size()), dir_offset,
                 static_cast<uint16_t>(z.comment.size()));
  return out + z.comment;
}

std::string make_tar_gz(const std::vector<FixEntry>& entries) {
  std::string out;
  archive* a = archive_write_new();
  if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK) fail(a, "tar format");
  if (archive_write_add_filter_gzip(a) != ARCHIVE_OK) fail(a, "gzip");
  // No block padding, as in filter_stream, so the output ends with the gzip trailer.
  archive_write_set_bytes_in_last_block(a, 1);
  if (archive_write_open2(a, &out, nullptr, &append_out, nullptr, nullptr) != ARCHIVE_OK) fail(a, "open");
  for (const auto& e : entries) {
    archive_entry* ae = archive_entry_new();
    archive_entry_set_pathname(ae, e.name.c_str());
    // The same fixed mtime for every entry instead of the current clock.
    archive_entry_set_mtime(ae, 315532800, 0);
    archive_entry_set_perm(ae, e.mode & 07777);
    switch (e.kind) {
      case FixEntry::Kind::File:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_size(ae, static_cast<la_int64_t>(e.data.size()));
        break;
      case FixEntry::Kind::Dir: archive_entry_set_filetype(ae, AE_IFDIR); break;
      case FixEntry::Kind::Symlink:
        archive_entry_set_filetype(ae, AE_IFLNK);
        archive_entry_set_symlink(ae, e.data.c_str());
        break;
      // A hard link is written with the regular-file type, the link target taken from `data`, and
      // size 0. `data` is never written as content here.
      case FixEntry::Kind::Hardlink:
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_hardlink(ae, e.data.c_str());
        archive_entry_set_size(ae, 0);
        break;
    }
    if (archive_write_header(a, ae) != ARCHIVE_OK) fail(a, "header");
    // Only files with non-empty content get a data write. Folders and links are header only.
    if (e.kind == FixEntry::Kind::File && !e.data.empty() && archive_write_data(a, e.data.data(), e.data.size()) < 0)
      fail(a, "data");
    archive_entry_free(ae);
  }
  if (archive_write_close(a) != ARCHIVE_OK) fail(a, "close");
  archive_write_free(a);
  return out;
}

}  // namespace quor::testkit
