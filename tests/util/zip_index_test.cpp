/*
 * Exercises ZipIndex, which loads a zip's central directory from a file and reads single entries
 * by exact name under a size cap. The tests write archives with the testkit builders: make_zip for
 * well-formed ones in each compression method, build_raw_zip, raw_local, raw_central and raw_end
 * for hand-assembled or tampered ones, and the launcher's own ZipWriteEntry and ZipFileWriter
 * output, then patch bytes at fixed offsets of the zip format. Failures are caught with error_of
 * and matched by a fragment of the message plus its "ZIP-Fehler: " or "IO-Fehler: " prefix.
 * Loading with strict set adds checks that local headers, data descriptors and the one central
 * directory agree, while the default load still reads a jar with a stub ahead of it.
 */
#include "util/zip_index.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "util/archive.h"

namespace quor::util {
namespace {
namespace fs = std::filesystem;
using testkit::error_of;
using testkit::FixEntry;
using testkit::ZipMethod;

// Builds n bytes of numbered, repetitive lines so the compressing methods have something to
// shrink; the loop overshoots by up to one line and resize cuts back to exactly n, so text_of(0)
// is empty and the same n always gives the same text.
std::string text_of(size_t n) {
  std::string s;
  while (s.size() < n) s += "line " + std::to_string(s.size()) + " of a compressible text\n";
  s.resize(n);
  return s;
}

// Overwrites four bytes starting at at with v in little-endian order, the byte order of zip
// fields; for example 0xFFFFFFF0 becomes F0 FF FF FF. Those four bytes must already exist in b.
void put_u32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Parameterised over ZipMethod so the read test runs once for each compression method in the
// instantiation below.
class ZipIndexMethods : public ::testing::TestWithParam<ZipMethod> {};

TEST_P(ZipIndexMethods, ReadsNamedEntriesOnly) {
  testkit::TempDir dir;
  const std::string toml = text_of(5000);
  testkit::spit(dir.path() / "m.jar",
                testkit::make_zip({FixEntry::dir("META-INF/"), FixEntry::file("META-INF/mods.toml", toml),
                                   FixEntry::file("empty", "")},
                                  GetParam()));
  auto z = ZipIndex::load(dir.path() / "m.jar");
  // Three entries: the directory entry counts too, although it holds no data.
  EXPECT_EQ(z.entry_count(), 3u);
  EXPECT_EQ(z.read("META-INF/mods.toml", 1 << 20), toml);
  // An empty entry reads as an empty string; nullopt is kept for names that are not in the
  // archive.
  EXPECT_EQ(z.read("empty", 10), std::string());
  EXPECT_EQ(z.read("meta-inf/mods.toml", 1 << 20), std::nullopt);  // names are case-sensitive
  EXPECT_EQ(z.read("missing", 10), std::nullopt);
  // The cap is a hard limit: the entry holds exactly 5000 bytes, so a cap one byte short throws
  // instead of truncating.
  EXPECT_NE(error_of([&] { z.read("META-INF/mods.toml", 4999); }).find("more than the allowed 4999"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(All, ZipIndexMethods,
                         ::testing::Values(ZipMethod::Stored, ZipMethod::Deflate, ZipMethod::Bzip2, ZipMethod::Lzma,
                                           ZipMethod::Xz, ZipMethod::Zstd));

TEST(ZipIndex, ManyEntriesCostOnlyTheDirectoryAndTheEntry) {
  std::vector<FixEntry> entries;
  // 5000 class files of 400 bytes each make about 2 MB of entry data that must stay unread when
  // only the small entry at the end is wanted.
  for (int i = 0; i < 5000; ++i) entries.push_back(FixEntry::file("a/b/C" + std::to_string(i) + ".class", text_of(400)));
  entries.push_back(FixEntry::file("fabric.mod.json", R"({"id":"x"})"));
  testkit::TempDir dir;
  std::string zip = testkit::make_zip(entries);
  testkit::spit(dir.path() / "big.jar", zip);
  auto z = ZipIndex::load(dir.path() / "big.jar");
  EXPECT_EQ(z.read("fabric.mod.json", 100), R"({"id":"x"})");
  EXPECT_EQ(z.entry_count(), 5001u);
  // The directory is about 5001 * (46 + 16) bytes; the data of the classes is never read.
  EXPECT_LT(z.bytes_read(), 5001u * 70 + 70000);
  // Independently of that estimate, less than half of the file may have been read.
  EXPECT_LT(z.bytes_read(), zip.size() / 2);
}

TEST(ZipIndex, FindsTheEndRecordBehindALongComment) {
  testkit::TempDir dir;
  std::string zip = testkit::make_zip({FixEntry::file("a.txt", "hello")});
  const std::string comment(20000, 'c');
  // The last two bytes of a comment-less end record are its comment length, little-endian: 20000
  // is 0x4E20, so 0x20 then 0x4E; appending the 20000 bytes makes that comment real and leaves the
  // record 20022 bytes from the end of the file.
  zip[zip.size() - 2] = static_cast<char>(comment.size() & 0xFF);
  zip[zip.size() - 1] = static_cast<char>(comment.size() >> 8);
  testkit::spit(dir.path() / "c.zip", zip + comment);
  EXPECT_EQ(ZipIndex::load(dir.path() / "c.zip").read("a.txt", 100), "hello");
}

TEST(ZipIndex, RefusesBrokenAndAbsurdArchives) {
  testkit::TempDir dir;
  const std::string good = testkit::make_zip({FixEntry::file("a.txt", text_of(3000))});
  // The end record is 22 bytes when it has no comment, as make_zip's output is taken to be here;
  // end is its first byte, so end + 10 and end + 12 are its total entry count and its central
  // directory size.
  const size_t end = good.size() - 22;
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;  // part of the text; open() or read() fails
  };
  std::string huge_count = good;
  huge_count[end + 10] = huge_count[end + 11] = '\xFF';  // 65535 entries in a tiny directory
  std::string huge_dir = good;
  // 0xFFFFFFF0 is 4294967280, the number the expected message quotes; no directory that large fits
  // in this file.
  put_u32(huge_dir, end + 12, 0xFFFFFFF0u);
  std::string huge_entry = good;
  put_u32(huge_entry, good.find("PK\x01\x02") + 24, 0xFFFFFFF0u);  // uncompressed size
  std::string lying_entry = good;
  // 100 is far below the 3000 bytes the entry really holds, so decoding runs past the stated size
  // and must be stopped there.
  put_u32(lying_entry, good.find("PK\x01\x02") + 24, 100);  // inflates to more than stated
  // Each case must fail either in load or in the read that follows; cutting the archive in half
  // loses its end record, so it reads as no zip at all.
  const Case cases[] = {
      {"not a zip", "hello, not a zip at all", "not a zip archive"},
      {"truncated", good.substr(0, good.size() / 2), "not a zip archive"},
      {"count", huge_count, "too small for its entry count"},
      {"directory", huge_dir, "central directory claims 4294967280 bytes"},
      {"entry size", huge_entry, "states 4294967280 bytes"},
      {"lying size", lying_entry, "holds more data than its stated size"},
  };
  for (const auto& c : cases) {
    testkit::spit(dir.path() / "x.jar", c.bytes);
    // error_of yields the message of whatever the lambda throws, so one call covers failures in
    // load and in read alike; it yields an empty string when nothing is thrown.
    std::string err = error_of([&] { ZipIndex::load(dir.path() / "x.jar").read("a.txt", 1 << 20); });
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the ZIP error prefix.
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << c.what << ": " << err;
  }
  // A file that does not exist is an IO error, not a ZIP error.
  EXPECT_EQ(error_of([&] { ZipIndex::load(dir.path() / "none.jar"); }).rfind("IO-Fehler: ", 0), 0u);
}

TEST(ZipIndex, EveryEntryIsHeldToItsCrc) {
  testkit::TempDir dir;
  // Stored, deflated and zstd entries each get the same tampering.
  for (auto method : {ZipMethod::Stored, ZipMethod::Deflate, ZipMethod::Zstd}) {
    std::string zip = testkit::make_zip({FixEntry::file("a.txt", text_of(3000))}, method);
    // The stored CRC of the entry, in its local header and its record alike.
    for (size_t at : {size_t{14}, zip.find("PK\x01\x02") + 16}) zip[at] = static_cast<char>(zip[at] ^ 0x5A);
    testkit::spit(dir.path() / "x.jar", zip);
    std::string err = error_of([&] { ZipIndex::load(dir.path() / "x.jar").read("a.txt", 1 << 20); });
    // The other methods' decoder checks the CRC itself and says so in its own words.
    EXPECT_NE(err.find("CRC"), std::string::npos) << testkit::zip_method_name(method) << err;
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << err;
  }
}

// Names are UTF-8 where the zip says so; otherwise they are in the zip's code page, CP437,
// unless a Unix writer stored its file system's bytes as they were: those are written back as
// they are (a name that is no UTF-8 included) and shown as UTF-8 with U+FFFD for what is not.
TEST(ZipIndex, NamesAreReadInTheirEncoding) {
  testkit::TempDir dir;
  struct Case {
    const char* what;
    std::string stored;
    // Flag 0x800 is the zip's UTF-8 name flag; the high byte of made_by is the writer's system: 0
    // for DOS, 3 for Unix, 0x0A for NTFS, 0x13 for macOS, as the case names say.
    uint16_t flags, made_by;
    std::string name;  // empty: refused
    // Defaults to name, which is declared earlier and so already set; only the Unix and macOS
    // cases with non-UTF-8 bytes give their stored bytes here instead.
    std::string disk = name;
  } cases[] = {
      {"flagged UTF-8",
       "Welt \xC3\x9C"
       "ber/level.dat",
       0x800, 0x0014, "Welt Über/level.dat"},
      {"flagged CJK and emoji", "\xE4\xB8\x96\xE7\x95\x8C\xF0\x9F\x98\x80.txt", 0x800, 0x0314, "世界😀.txt"},
      {"DOS code page", "caf\x82.toml", 0, 0x0014, "café.toml"},
      {"DOS code page, bytes that also read as UTF-8", "\xC3\x9C.txt", 0, 0x0014, "├£.txt"},
      {"NTFS writer, code page",
       "\x9A"
       "ber.txt",
       0, 0x0A14, "Über.txt"},
      {"Unix writer, UTF-8 without the flag", "caf\xC3\xA9.toml", 0, 0x0314, "café.toml"},
      {"Unix writer, other bytes", "caf\x82.toml", 0, 0x0314, "caf\xEF\xBF\xBD.toml", "caf\x82.toml"},
      {"Unix writer, the byte 0xFF", "x\xFF", 0, 0x0314, "x\xEF\xBF\xBD", "x\xFF"},
      {"macOS writer, other bytes", "\xE9t\xE9", 0, 0x1314, "\xEF\xBF\xBDt\xEF\xBF\xBD", "\xE9t\xE9"},
      {"plain ASCII", "config/a.toml", 0, 0x0014, "config/a.toml"},
      {"flagged but not UTF-8", "caf\x82.toml", 0x800, 0x0314, ""},
  };
  for (const auto& c : cases) {
    // One entry holding "x", with the case's name bytes, flags and writer.
    testkit::RawEntry e{.name = c.stored, .data = "x", .flags = c.flags, .made_by = c.made_by};
    testkit::spit(dir.path() / "n.zip", testkit::build_raw_zip({.entries = {e}}));
    // Loaded strictly; a name that cannot be read must still not stop the load, only its later
    // use.
    auto z = ZipIndex::load(dir.path() / "n.zip", {.strict = true});
    // name_readable_at is false only for the case flagged UTF-8 whose bytes are not.
    EXPECT_EQ(z.name_readable_at(0), !c.name.empty()) << c.what;
    if (c.name.empty()) {
      // In that case utf8_name_at throws rather than putting U+FFFD in, as it does for unflagged
      // Unix bytes.
      EXPECT_NE(error_of([&] { z.utf8_name_at(0); }).find("marked UTF-8 but is not"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(z.utf8_name_at(0), c.name) << c.what;
      // disk_name_at is the name written back to disk: the raw bytes for the Unix and macOS cases,
      // the decoded UTF-8 otherwise.
      EXPECT_EQ(z.disk_name_at(0), c.disk) << c.what;
    }
  }
}

TEST(ZipIndex, KindsOfEntries) {
  testkit::TempDir dir;
  using K = ZipIndex::Kind;
  struct Case {
    std::string name;
    uint16_t made_by;
    // For Unix writers the upper 16 bits hold the file mode (octal 0100644 regular file, 0040755
    // directory, 0120777 symlink, 0010644 FIFO); for the DOS writer the low byte holds attributes,
    // where 0x10 marks a directory.
    uint32_t external;
    K kind;
  } cases[] = {
      {"a.txt", 0x0314, 0100644u << 16, K::File}, {"d/", 0x0314, 0040755u << 16, K::Folder},
      {"d", 0x0314, 0040755u << 16, K::Folder},   {"l", 0x0314, 0120777u << 16, K::Link},
      {"f", 0x0314, 0010644u << 16, K::Special},  {"w\\", 0x0014, 0, K::Folder},
      {"dos-dir", 0x0014, 0x10, K::Folder},       {"no-mode", 0x0314, 0, K::File},
  };
  for (const auto& c : cases) {
    // Stored, empty entries, so only name, writer and attributes decide the kind: a Unix directory
    // mode wins without a trailing slash, a DOS writer's trailing backslash marks a folder, and a
    // Unix entry with no mode falls back to File.
    testkit::RawEntry e{.name = c.name, .data = "", .method = 0, .made_by = c.made_by, .external = c.external};
    testkit::spit(dir.path() / "k.zip", testkit::build_raw_zip({.entries = {e}}));
    EXPECT_EQ(ZipIndex::load(dir.path() / "k.zip").kind_at(0), c.kind) << c.name;
  }
}

// The strict form refuses an archive whose other parts tell another story than its one
// directory; the lenient form (mod jars) still reads what it can.
TEST(ZipIndexStrict, ArchivesWhosePartsDisagreeAreRefused) {
  testkit::TempDir dir;
  using testkit::RawEntry;
  using testkit::RawZip;
  const RawEntry profile{.name = "quorprofile.json", .data = R"({"name":"P"})"};
  const RawEntry file{.name = "instance/a.txt", .data = text_of(2000)};
  // Every case starts from the profile and the 2000-byte file and appends its own entries.
  auto with = [&](std::vector<RawEntry> more) {
    std::vector<RawEntry> all{profile, file};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // A second directory and end record inside the comment of the first.
  auto second_directory = [&] {
    // listed = false keeps this entry out of the directory; only the second directory, carried in
    // the comment, lists it.
    const RawEntry hidden{.name = "instance/evil.txt", .data = "evil", .listed = false};
    std::string out = testkit::raw_local(profile);
    const auto hidden_at = static_cast<uint32_t>(out.size());
    out += testkit::raw_local(hidden);
    const auto dir_at = static_cast<uint32_t>(out.size());
    const std::string dir_a = testkit::raw_central(profile, 0);
    out += dir_a;
    const std::string dir_b = testkit::raw_central(RawEntry{.name = "instance/evil.txt", .data = "evil"}, hidden_at);
    // The comment starts right after the outer 22-byte end record, which itself follows dir_a, so
    // the second directory lies at out.size() + 22.
    const auto dir_b_at = static_cast<uint32_t>(out.size() + 22);
    // The comment is the second directory plus its own end record, so the last end record in the
    // file is the one inside the comment.
    const std::string comment = dir_b + testkit::raw_end(1, static_cast<uint32_t>(dir_b.size()), dir_b_at, 0);
    // The outer end record lists only the profile and declares the whole rest of the file as its
    // comment.
    return out + testkit::raw_end(1, static_cast<uint32_t>(dir_a.size()), dir_at, static_cast<uint16_t>(comment.size())) +
           comment;
  };
  // A decoy directory (listing only the profile) ahead of the real one.
  auto decoy_directory = [&] {
    RawZip z{.entries = with({})};
    // after_entries puts an extra central record for the profile between the entries' data and the
    // real directory.
    z.after_entries = testkit::raw_central(profile, 0);
    return testkit::build_raw_zip(z);
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // Each expected text is a fragment of the message strict loading must give.
  const Case cases[] = {
      {"end record counts fewer entries", testkit::build_raw_zip({.entries = with({}), .count = 1}),
       "holds more than the 1 entries its end record counts"},
      {"entries listed in no directory",
       testkit::build_raw_zip({.entries = with({{.name = "instance/x.txt", .data = "x", .listed = false}})}),
       "between its last entry and its directory"},
      {"second directory behind the comment", second_directory(), "more than one end of central directory record"},
      {"decoy directory", decoy_directory(), "between its last entry and its directory"},
      {"bytes ahead of the first entry", testkit::build_raw_zip({.entries = with({}), .before = "MZ stub"}),
       "does not begin where the entry before it ends"},
      {"central size smaller than the local one",
       testkit::build_raw_zip(
           {.entries = with({{.name = "instance/big", .data = std::string(1 << 20, '\0'), .central_size = 1000}})}),
       "disagrees with the central directory (CRC or sizes)"},
      {"stored in one, deflated in the other",
       testkit::build_raw_zip({.entries = with({{.name = "instance/m", .data = "m", .local_method = 0}})}),
       "disagrees with the central directory (method)"},
      {"a climbing local name behind a safe one",
       testkit::build_raw_zip({.entries = with({{.name = "instance/ok.txt", .data = "x", .local_name = "../evil.txt"}})}),
       "local header of instance/ok.txt disagrees with the central directory (name)"},
      {"an absolute local name",
       testkit::build_raw_zip({.entries = with({{.name = "instance/ok.txt", .data = "x", .local_name = "/etc/evil"}})}),
       "(name)"},
      {"a backslash local name",
       testkit::build_raw_zip(
           {.entries = with({{.name = "instance/ok.txt", .data = "x", .local_name = "instance\\..\\..\\x"}})}),
       "(name)"},
      {"a name listed twice", testkit::build_raw_zip({.entries = with({file})}), "instance/a.txt is listed twice"},
  };
  for (const auto& c : cases) {
    testkit::spit(dir.path() / "p.zip", c.bytes);
    // Only load runs: every strict check must fire before any entry is read.
    const std::string err = error_of([&] { ZipIndex::load(dir.path() / "p.zip", {.strict = true}); });
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
  }
  // Two records sharing one entry's data overlap: the second begins inside the first.
  {
    // One local header and two central records that both point at offset 0, so the second entry
    // starts inside the first instead of where the first ends.
    std::string out = testkit::raw_local(file);
    const std::string d = testkit::raw_central(file, 0) +
                          testkit::raw_central(RawEntry{.name = "instance/b.txt", .data = file.data}, 0);
    // The end record counts both records, and the directory starts right after the single local
    // entry.
    out += d + testkit::raw_end(2, static_cast<uint32_t>(d.size()), static_cast<uint32_t>(out.size()), 0);
    testkit::spit(dir.path() / "p.zip", out);
    EXPECT_NE(error_of([&] { ZipIndex::load(dir.path() / "p.zip", {.strict = true}); }).find("does not begin where"),
              std::string::npos);
  }
  // The honest archive loads strictly and reads.
  testkit::spit(dir.path() / "p.zip", testkit::build_raw_zip({.entries = with({})}));
  auto z = ZipIndex::load(dir.path() / "p.zip", {.strict = true});
  EXPECT_EQ(z.read("instance/a.txt", 1 << 20), file.data);
  // A jar with a stub ahead of it is still read leniently.
  testkit::spit(dir.path() / "s.jar", testkit::build_raw_zip({.entries = with({}), .before = "MZ stub"}));
  // Without strict, the stub ahead of the first entry is tolerated and the read throws nothing.
  EXPECT_EQ(error_of([&] { ZipIndex::load(dir.path() / "s.jar").read("instance/a.txt", 1 << 20); }), "");
}

// The zips the launcher writes (every entry shape, streamed ones with data descriptors,
// Zip64 records) pass the strict check.
TEST(ZipIndexStrict, TheLaunchersOwnZipsPass) {
  testkit::TempDir dir;
  std::vector<ZipWriteEntry> entries = {{"pack.json", R"({"name":"x"})", 0644}, {"overrides/", "", 0755}};
  // 70000 more entries are more than a 16-bit count can hold, so the archive must carry Zip64
  // records, and strict loading has to accept them.
  for (int i = 0; i < 70000; ++i) entries.push_back({"f/" + std::to_string(i), "", 0644});
  const std::string bytes = zip_write_to_memory(entries);
  testkit::spit(dir.path() / "w.zip", bytes);
  auto z = ZipIndex::load(dir.path() / "w.zip", {.strict = true});
  EXPECT_EQ(z.entry_count(), entries.size());
  EXPECT_EQ(z.read("pack.json", 100), R"({"name":"x"})");

  // 300000 bytes of source that add_file takes from disk, giving the streamed entries with data
  // descriptors.
  testkit::spit(dir.path() / "src.bin", text_of(300000));
  {
    ZipFileWriter w(dir.path() / "s.zip", 0);
    w.add_file("streamed.bin", dir.path() / "src.bin");
    w.add_file("Welt Über/世界😀.bin", dir.path() / "src.bin");
    // finish completes the archive, and the writer's scope ends before the file is loaded.
    w.finish();
  }
  auto s = ZipIndex::load(dir.path() / "s.zip", {.strict = true});
  EXPECT_EQ(s.read("streamed.bin", 1 << 20), text_of(300000));
  // Index 1 is the second file added, so entries keep the order they were written in and the name
  // comes back as the same UTF-8.
  EXPECT_EQ(s.utf8_name_at(1), "Welt Über/世界😀.bin");
}

// A streamed entry's local header is written before its data is known: Info-ZIP writing to a
// pipe sets the data-descriptor flag and fills in CRC 0 and the real uncompressed size, other
// writers zeros. The descriptor after the data is compared then, and one that lies is refused.
TEST(ZipIndexStrict, WithADataDescriptorTheDescriptorIsCompared) {
  testkit::TempDir dir;
  testkit::spit(dir.path() / "src.bin", text_of(5000));
  {
    ZipFileWriter w(dir.path() / "s.zip", 0);
    w.add_file("instance/a.txt", dir.path() / "src.bin");
    w.finish();
  }
  const std::string written = testkit::slurp(dir.path() / "s.zip");
  // Bit 3 of the general-purpose flags, at offset 6 of the first local header, marks a data
  // descriptor after the data.
  ASSERT_EQ(written[6] & 0x08, 0x08) << "streamed with a data descriptor";
  // The descriptor's signature; its CRC follows 4 bytes after it.
  const size_t descriptor = written.find("PK\x07\x08");
  ASSERT_NE(descriptor, std::string::npos);
  struct Case {
    const char* what;
    uint32_t local_crc, local_size;  // what the local header says
    bool descriptor_lies;
    const char* error;
  } cases[] = {
      {"zeros, as the launcher writes", 0, 0, false, nullptr},
      {"CRC 0 and the real size, as Info-ZIP to a pipe", 0, 5000, false, nullptr},
      {"a guessed size", 0, 4000, false, nullptr},
      {"an honest header but a lying descriptor", 0, 5000, true, "disagrees with the central directory (data descriptor)"},
  };
  for (const auto& c : cases) {
    std::string bytes = written;
    // Offsets 14 and 22 of the local header are its CRC and uncompressed size, rewritten in every
    // case to mimic the different writers.
    put_u32(bytes, 14, c.local_crc);
    put_u32(bytes, 22, c.local_size);
    // Flipping the lowest bit of the descriptor's CRC leaves everything else as written.
    if (c.descriptor_lies) bytes[descriptor + 4] = static_cast<char>(bytes[descriptor + 4] ^ 1);
    testkit::spit(dir.path() / "p.zip", bytes);
    std::string content;
    const std::string err = error_of([&] {
      // value_or turns an absent entry into an empty string, which then fails the content check.
      content = ZipIndex::load(dir.path() / "p.zip", {.strict = true}).read("instance/a.txt", 1 << 20).value_or("");
    });
    if (c.error) {
      EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
      EXPECT_EQ(content, text_of(5000)) << c.what;
    }
  }
}

}  // namespace
}  // namespace quor::util
