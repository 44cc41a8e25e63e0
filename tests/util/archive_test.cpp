/*
 * Tests the archive layer end to end: listing and reading ZIP entries from memory or from a file,
 * writing ZIP archives with zip_write_to_memory, zip_write and ZipFileWriter, and extracting ZIP
 * and tar.gz archives into a folder under limits and path checks. Fixtures are built in memory by
 * testkit::make_zip and make_tar_gz, often written into a TempDir, then read back through
 * ZipSource, ZipIndex or the extract functions, so writer and readers are checked against each
 * other. Errors are compared as the full text returned by error_of, including the category prefix
 * such as "ZIP-Fehler: " or "IO-Fehler: ". Extraction results are checked with tree(), which sees
 * files and links but not plain folders.
 */
#include "util/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "base/error.h"
#include "kit/failing_files.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "platform/os.h"
#include "platform/os_error.h"
#include "util/zip_index.h"

using namespace quor;
using namespace quor::util;
using testkit::error_of;
using testkit::FixEntry;
using testkit::ZipMethod;
namespace fs = std::filesystem;

namespace {

// Builds 2000 numbered lines of the same wording, 64890 bytes in all (2000 lines of 29 fixed bytes
// plus 6890 digit characters), which deflate well; ZipWrite relies on the archive shrinking below
// a third of this.
std::string sample_text() {
  std::string s;
  for (int i = 0; i < 2000; ++i) s += "line " + std::to_string(i) + " of a compressible text\n";
  return s;
}

// Fills 70000 bytes from a fixed-seed linear congruential sequence, keeping the top byte of each
// 32-bit state; unsigned wraparound makes the bytes identical on every run, yet they hold little
// repetition, so every method must carry nearly the full size through.
std::string sample_binary() {
  std::string s(70000, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1103515245 + 12345;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Relative paths of every file and link below `root`.
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  // Plain folders are left out, so a tree holding only empty folders gives an empty set; a link to
  // a folder still counts because is_symlink is checked, and the iterator does not descend through
  // it.
  for (auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory() || e.is_symlink()) out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

}  // namespace

// Parameterised over compression methods so the same listing, reading and extraction checks run
// once per method.
class ZipMethods : public ::testing::TestWithParam<ZipMethod> {};

// Fixture holds a folder, a compressible text, incompressible binary and a zero-length file,
// covering the shapes each method must round-trip.
TEST_P(ZipMethods, ListReadAndExtract) {
  const std::string text = sample_text(), bin = sample_binary();
  std::string zip = testkit::make_zip({FixEntry::dir("META-INF/"), FixEntry::file("META-INF/mods.toml", text),
                                       FixEntry::file("data.bin", bin), FixEntry::file("empty", "")},
                                      GetParam());
  testkit::TempDir dir;
  testkit::spit(dir.path() / "m.jar", zip);

  // Each check runs against both an in-memory source and a file source, so the two ZipSource kinds
  // must report identical results.
  for (auto src : {ZipSource::memory(zip), ZipSource::file(dir.path() / "m.jar")}) {
    auto list = zip_list(src);
    // Entries are listed in archive order, folders included, and size is the uncompressed length,
    // not the stored one.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "META-INF/");
    EXPECT_TRUE(list[0].is_dir);
    EXPECT_EQ(list[1].name, "META-INF/mods.toml");
    EXPECT_EQ(list[1].size, text.size());
    EXPECT_EQ(list[2].size, bin.size());
    EXPECT_EQ(zip_read_entry(src, "META-INF/mods.toml"), text);
    EXPECT_EQ(zip_read_entry(src, "data.bin"), bin);
    EXPECT_EQ(zip_read_entry(src, "empty"), "");
    EXPECT_EQ(zip_read_entry(src, "missing"), std::nullopt);
    EXPECT_EQ(zip_read_entry(src, "META-INF/"), std::nullopt);  // folders have no content
    // The filter passes the folder entry too, yet only two results come back, so zip_read_entries
    // skips folders and keeps archive order.
    auto some = zip_read_entries(src, [](const std::string& n) { return n != "empty"; });
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].first, "META-INF/mods.toml");
    EXPECT_EQ(some[1].second, bin);
  }
  // Extraction reads from the file written above and creates "out" itself.
  auto res = extract_archive(dir.path() / "m.jar", dir.path() / "out");
  EXPECT_EQ(testkit::slurp(dir.path() / "out" / "META-INF" / "mods.toml"), text);
  EXPECT_EQ(testkit::slurp(dir.path() / "out" / "data.bin"), bin);
  // written lists only files, in archive order; the folder entry is not reported although its
  // folder is made.
  EXPECT_EQ(res.written, (std::vector<std::string>{"META-INF/mods.toml", "data.bin", "empty"}));
}

// The name generator turns each method into its text name so failures name the method.
INSTANTIATE_TEST_SUITE_P(AllMethods, ZipMethods,
                         ::testing::Values(ZipMethod::Stored, ZipMethod::Deflate, ZipMethod::Bzip2, ZipMethod::Lzma,
                                           ZipMethod::Xz, ZipMethod::Zstd),
                         [](const auto& info) { return std::string(testkit::zip_method_name(info.param)); });

// The third argument caps an entry's uncompressed size: 5000 bytes against 4096 or 100 must fail
// before the content is returned.
TEST(ZipRead, EntryOverTheLimitFails) {
  std::string zip = testkit::make_zip({FixEntry::file("big", std::string(5000, 'x'))});
  EXPECT_EQ(error_of([&] { zip_read_entry(ZipSource::memory(zip), "big", 4096); }),
            "ZIP-Fehler: entry big is larger than the allowed 4096 bytes");
  EXPECT_EQ(error_of([&] {
              zip_read_entries(
                  ZipSource::memory(zip), [](auto&) { return true; }, 100);
            }),
            "ZIP-Fehler: entry big is larger than the allowed 100 bytes");
}

// Malformed bytes are reported as ZIP errors while an absent file is reported as an I/O error, so
// callers can tell them apart.
TEST(ZipRead, BrokenInputIsZipErrorMissingFileIsIo) {
  testkit::TempDir dir;
  std::string good = testkit::make_zip({FixEntry::file("a.txt", sample_text())});
  struct Case {
    std::string name, bytes;
  };
  // Random text, zero bytes and the first half of a valid archive each must fail at listing time.
  const std::vector<Case> cases = {
      {"garbage", "this is not a zip at all, just text"},
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
  };
  for (const auto& c : cases) {
    std::string err = error_of([&] { zip_list(ZipSource::memory(c.bytes)); });
    // rfind with start 0 tests for the prefix, and the next check requires some detail after it.
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << c.name << ": " << err;
    EXPECT_GT(err.size(), std::string("ZIP-Fehler: ").size()) << c.name;
  }
  // A damaged entry body fails when read, with the archive library's words.
  std::string corrupt = good;
  // Two bytes are flipped so that listing is not asserted, only that reading this entry fails with
  // a ZIP-prefixed message.
  corrupt[40] ^= 0x55;
  corrupt[60] ^= 0x55;
  std::string err = error_of([&] { zip_read_entry(ZipSource::memory(corrupt), "a.txt"); });
  EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << err;
#ifdef _WIN32
  // Windows' own text for its code, as every I/O error of that build says it.
  const std::string missing = "IO-Fehler: " + platform::os_error_text(platform::system_message(2), 2);
#else
  const std::string missing = "IO-Fehler: No such file or directory (os error 2)";
#endif
  // A missing archive file yields the system's error-code text with the "IO-Fehler: " prefix, not
  // a ZIP error.
  EXPECT_EQ(error_of([&] { zip_list(ZipSource::file(dir.path() / "none.zip")); }), missing);
}

// Entries keep the order given, not name order, and writing the same list twice gives identical
// bytes.
TEST(ZipWrite, FixedOrderSameBytesAndReadableBack) {
  std::vector<ZipWriteEntry> entries = {
      {"pack.json", R"({"name":"x"})", 0644},
      {"overrides/", "", 0755},
      {"overrides/config/a.cfg", sample_text(), 0644},
      {"run.sh", "#!/bin/sh\n", 0755},
      {"0-first-by-name.txt", "z", 0644},
  };
  // Byte-for-byte equality of two writes shows the output carries nothing that varies between
  // runs.
  std::string a = zip_write_to_memory(entries);
  EXPECT_EQ(zip_write_to_memory(entries), a);
  auto list = zip_list(ZipSource::memory(a));
  std::vector<std::string> names;
  for (auto& e : list) names.push_back(e.name);
  // "0-first-by-name.txt" stays last, proving the writer does not sort names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"pack.json", "overrides/", "overrides/config/a.cfg", "run.sh", "0-first-by-name.txt"}));
  EXPECT_EQ(zip_read_entry(ZipSource::memory(a), "overrides/config/a.cfg"), sample_text());
  // run.sh was given 0755, so all three execute bits must survive into the listed mode.
  EXPECT_EQ(list[3].mode & 0111, 0111u);
  // The 64890-byte text must bring the whole archive below 21630 bytes, which a stored copy could
  // not.
  EXPECT_LT(a.size(), sample_text().size() / 3);  // really deflated

  testkit::TempDir dir;
  // zip_write must create the missing "sub" folder and write exactly the bytes of the in-memory
  // writer.
  zip_write(dir.path() / "sub" / "out.zip", entries);
  EXPECT_EQ(testkit::slurp(dir.path() / "sub" / "out.zip"), a);
}

// More entries than the classic end record can count need the Zip64 end record; readers
// that trust the 16-bit count would otherwise see only a few of them.
TEST(ZipFileWriter, ManyEntriesGetZip64RecordsAndReadBack) {
  // As the programs do at their start: the reader converts every entry's time to local time,
  // which without a named zone looks at the zone file once per entry.
  platform::name_time_zone();
  testkit::TempDir dir;
  // 70000 entries plus one folder exceed 65535, the largest count a 16-bit field holds, forcing
  // the Zip64 records.
  const size_t n = 70000;
  {
    ZipFileWriter w(dir.path() / "many.zip", 1700000000);
    w.add_dir("d/");
    for (size_t i = 0; i < n; ++i) w.add_bytes("d/" + std::to_string(i), "x");
    // finish must be called before the writer leaves scope so the central directory and end
    // records are written.
    w.finish();
  }
  std::string bytes = testkit::slurp(dir.path() / "many.zip");
  // The Zip64 end record signature must appear somewhere in the file.
  EXPECT_NE(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);
  auto list = zip_list(ZipSource::memory(bytes));
  // Every entry must come back, folder included, with the last one in write order at the end.
  ASSERT_EQ(list.size(), n + 1);
  EXPECT_EQ(list.back().name, "d/" + std::to_string(n - 1));
}

// Every way an entry gets in (whole, streamed in pieces larger than the writer's buffers,
// empty either way), a UTF-8 name and incompressible data: all read back through both readers.
TEST(ZipFileWriter, EntriesOfEveryShapeReadBack) {
  testkit::TempDir dir;
  // The loop appends 70000-byte copies until the size reaches 700000, ten copies in all, far past
  // any single write buffer.
  std::string big = sample_binary();
  while (big.size() < 700000) big += sample_binary();
  testkit::spit(dir.path() / "empty", "");
  testkit::spit(dir.path() / "big", big);
  const std::vector<std::pair<std::string, std::string>> want = {{"whole-empty", ""},
                                                                 {"whole-big", big},
                                                                 {"streamed-empty", ""},
                                                                 {"streamed-big", big},
                                                                 {"Grüße/naïve.txt", sample_text()}};
  {
    ZipFileWriter w(dir.path() / "shapes.zip", 1700000000);
    w.add_bytes("whole-empty", "");
    w.add_bytes("whole-big", big);
    w.add_file("streamed-empty", dir.path() / "empty");
    w.add_file("streamed-big", dir.path() / "big");
    w.add_bytes("Grüße/naïve.txt", sample_text());
    w.finish();
  }
  const fs::path zip = dir.path() / "shapes.zip";
  // Both readers must return every shape unchanged and in write order, the UTF-8 name included.
  EXPECT_EQ(zip_read_entries(ZipSource::file(zip), [](const std::string&) { return true; }), want);
  auto index = ZipIndex::load(zip);
  // ZipIndex is given a 1 MiB limit, above the 700000-byte entries, so no read trips it.
  for (const auto& [name, data] : want) EXPECT_EQ(index.read(name, 1 << 20), data) << name;
}

// add_file refuses a symlink with an I/O error, the writer stays usable afterwards, and the
// constructor fails when the target folder is missing.
TEST(ZipFileWriter, StreamsFilesButNeverThroughALink) {
  testkit::TempDir dir;
  testkit::spit(dir.path() / "real.txt", sample_text());
  fs::create_symlink(dir.path() / "real.txt", dir.path() / "link.txt");
  ZipFileWriter w(dir.path() / "out.zip", 1700000000);
  w.add_file("real.txt", dir.path() / "real.txt");
  // The refused link adds nothing; finish still completes the archive with real.txt alone.
  EXPECT_TRUE(error_of([&] { w.add_file("link.txt", dir.path() / "link.txt"); }).starts_with("IO-Fehler: "));
  w.finish();
  EXPECT_EQ(zip_read_entry(ZipSource::file(dir.path() / "out.zip"), "real.txt"), sample_text());
  // Unlike zip_write, the writer does not create missing parent folders.
  EXPECT_TRUE(error_of([&] { ZipFileWriter(dir.path() / "missing" / "x.zip", 0); }).starts_with("IO-Fehler: "));
}

// Archives with every way out of the destination; only the harmless entries land.
class SafeExtract : public ::testing::TestWithParam<bool /* tar.gz */> {};

// Every entry that would land outside dest, through an absolute, drive-letter, dot-dot or
// backslash path, or through a link, is skipped, while the remaining entries land with their exec
// bits.
TEST_P(SafeExtract, EscapesAndLinksAreSkippedExecBitsKept) {
  std::vector<FixEntry> entries = {
      FixEntry::file("ok/file.txt", "inside"),
      FixEntry::file("../evil1.txt", "x"),
      FixEntry::file("a/../../evil2.txt", "x"),
      FixEntry::file("/tmp/evil3.txt", "x"),
      FixEntry::file("C:\\evil4.txt", "x"),
      FixEntry::file("C:/evil5.txt", "x"),
      FixEntry::file("..\\..\\evil6.txt", "x"),
      FixEntry::file("win\\sub\\f.txt", "backslashes inside"),
      FixEntry::file("./dot/f.txt", "dot"),
      FixEntry::file("bin/java", "#!/bin/sh\n", 0755),
      FixEntry::file("lib/modules", "data", 0644),
      FixEntry::symlink("link-out", "/etc/passwd"),
      FixEntry::symlink("ok/link-in", "file.txt"),
      FixEntry::symlink("up", ".."),
      FixEntry::file("up/evil7.txt", "through a link"),
  };
  bool tar = GetParam();
  // Only tar can hold a hard link, so it is added for the tar.gz case alone and must be skipped.
  if (tar) entries.push_back(FixEntry::hardlink("hard", "ok/file.txt"));
  std::string bytes = tar ? testkit::make_tar_gz(entries) : testkit::make_zip(entries);

  testkit::TempDir dir;
  // dest sits several folders deep inside the temp folder so anything escaping it by a level or
  // two would still show up under dir.
  fs::path dest = dir.path() / "x" / "y" / "dest";
  auto res = extract_archive_memory(bytes, dest);

  std::set<std::string> expected = {"ok/file.txt", "win/sub/f.txt", "dot/f.txt", "bin/java", "lib/modules", "up/evil7.txt"};
  // Backslashes in "win\\sub\\f.txt" become folders and the leading "./" is dropped;
  // "up/evil7.txt" lands because the "up" link was never made.
  EXPECT_EQ(tree(dest),
            (std::set<std::string>{"ok/file.txt", "win/sub/f.txt", "dot/f.txt", "bin/java", "lib/modules", "up/evil7.txt"}));
  EXPECT_EQ(std::set<std::string>(res.written.begin(), res.written.end()), expected);
  // Nothing appeared anywhere else.
  EXPECT_EQ(tree(dir.path()).size(), expected.size());
  // Guards against an absolute entry reaching the real /tmp; a file already there with other
  // content does not fail it.
  EXPECT_FALSE(fs::exists("/tmp/evil3.txt") && testkit::slurp("/tmp/evil3.txt") == "x");
  // The link "up" to ".." was skipped, so the later entry created an ordinary folder named "up"
  // inside dest.
  EXPECT_EQ(testkit::slurp(dest / "up" / "evil7.txt"), "through a link");  // "up" is a real folder

  // The zip reader may already turn backslashes into slashes in the names it reports.
  auto slashed = [](std::string s) {
    for (auto& c : s)
      if (c == '\\') c = '/';
    return s;
  };
  // Reported names are normalised to forward slashes before comparing, since either spelling may
  // come back.
  std::set<std::string> skipped;
  for (auto& s : res.skipped) skipped.insert(slashed(s));
  for (const char* s : {"../evil1.txt", "a/../../evil2.txt", "C:\\evil4.txt", "..\\..\\evil6.txt", "link-out", "ok/link-in"})
    EXPECT_TRUE(skipped.count(slashed(s))) << s << " not among " << ::testing::PrintToString(res.skipped);
  if (tar) {
    EXPECT_TRUE(skipped.count("hard"));
  }

  // bin/java was stored with 0755 and must be executable by its owner; lib/modules with 0644 must
  // not be.
  EXPECT_NE(fs::status(dest / "bin" / "java").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(fs::status(dest / "lib" / "modules").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// Runs the escape test once for ZIP and once for tar.gz, naming the cases after the format.
INSTANTIATE_TEST_SUITE_P(ZipAndTar, SafeExtract, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "TarGz" : "Zip"); });

TEST(SafeExtractOnDisk, ExistingLinkInDestinationIsNotWrittenThrough) {
  testkit::TempDir dir;
  fs::path outside = dir.path() / "precious.txt";
  testkit::spit(outside, "keep me");
  fs::path dest = dir.path() / "dest";
  fs::create_directories(dest);
  // The existing link points outside dest; extraction must replace the link with a regular file
  // rather than follow it.
  fs::create_symlink(outside, dest / "config.txt");
  extract_archive_memory(testkit::make_zip({FixEntry::file("config.txt", "from the archive")}), dest);
  EXPECT_EQ(testkit::slurp(outside), "keep me");
  // After extraction config.txt is a regular file holding the archive's content while the link's
  // old target keeps its own.
  EXPECT_FALSE(fs::is_symlink(dest / "config.txt"));
  EXPECT_EQ(testkit::slurp(dest / "config.txt"), "from the archive");
}

// An entry never opens a file that is already there: on Windows a second entry reaches the
// first one's file under its 8.3 short name ("LONGFI~1.JAR"), in another letter case or with
// a trailing dot, and would write over it. A file already in the folder stands in for it.
TEST(SafeExtractOnDisk, AnEntryNeverWritesOverAFileAlreadyThere) {
  const std::vector<FixEntry> entries = {FixEntry::file("mods/longfilename-alpha.jar", "from the archive")};
  // The same refusal must hold for both formats, with the whole extraction failing on the clash.
  for (const std::string& bytes : {testkit::make_zip(entries), testkit::make_tar_gz(entries)}) {
    testkit::TempDir dir;
    testkit::spit(dir.path() / "mods" / "longfilename-alpha.jar", "written first");
    EXPECT_EQ(error_of([&] { extract_archive_memory(bytes, dir.path()); }),
              "ZIP-Fehler: entry mods/longfilename-alpha.jar names a file or folder another entry already made (the file "
              "system reads both names as one)");
    // The pre-existing file keeps its content, so nothing was opened for writing on it.
    EXPECT_EQ(testkit::slurp(dir.path() / "mods" / "longfilename-alpha.jar"), "written first");
  }
  // A pack's folder leaves such an entry out and names it; the rest arrives.
  testkit::TempDir dir;
  testkit::spit(dir.path() / "mods" / "longfilename-alpha.jar", "written first");
  const fs::path zip = dir.path() / "pack.zip";
  testkit::spit(zip, testkit::make_zip({FixEntry::file("instance/mods/longfilename-alpha.jar", "from the archive"),
                                        FixEntry::file("instance/mods/other.jar", "other")}));
  // With a prefix, entries outside it are ignored and names are reported without it on success,
  // but with it when skipped.
  const ExtractResult r = extract_zip_folder(zip, "instance/", dir.path());
  // In this mode the clash is reported as skipped rather than thrown, so the other entry still
  // arrives.
  EXPECT_EQ(r.skipped, std::vector<std::string>{"instance/mods/longfilename-alpha.jar"});
  EXPECT_EQ(r.written, std::vector<std::string>{"mods/other.jar"});
  EXPECT_EQ(testkit::slurp(dir.path() / "mods" / "longfilename-alpha.jar"), "written first");
}

// Each limit stops extraction with its own message and removes the entry being written, leaving
// only fully written earlier entries.
TEST(SafeExtractOnDisk, LimitsStopTheExtractionAndRemoveTheHalfFile) {
  testkit::TempDir dir;
  std::string zip = testkit::make_zip(
      {FixEntry::file("a", std::string(600, 'a')), FixEntry::file("b", std::string(600, 'b')), FixEntry::file("c", "c")});
  struct Case {
    ExtractOptions opts;
    std::string error;
    std::set<std::string> left;
  };
  // Each options object sets a single limit, leaving the others at their defaults.
  ExtractOptions per_file, total, count, ratio;
  per_file.max_entry_size = 500;
  total.max_total_size = 1000;
  count.max_entries = 2;
  // Room for "a" but not for "b": at most about 1000 bytes for this small archive.
  ASSERT_LT(zip.size(), 300u);
  // Integer division: an archive of, say, 250 bytes gives a ratio of 4, allowing 1000 bytes, so
  // "a" (600) passes and "b" brings the total to 1200 and fails.
  ratio.max_ratio = 1000 / zip.size();
  ratio.ratio_floor = 0;
  // per_file fails on "a" and leaves nothing; total fails on "b" after 600 bytes; count fails on
  // the third entry "c" after "a" and "b" are written.
  const std::vector<Case> cases = {
      {per_file, "ZIP-Fehler: entry a is larger than the allowed 500 bytes", {}},
      {total, "ZIP-Fehler: archive content is larger than the allowed 1000 bytes", {"a"}},
      {count, "ZIP-Fehler: archive holds more than the allowed 2 entries", {"a", "b"}},
      {ratio,
       "ZIP-Fehler: archive content is more than " + std::to_string(ratio.max_ratio) + " times the size of the archive",
       {"a"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    fs::path dest = dir.path() / std::to_string(n++);
    EXPECT_EQ(error_of([&] { extract_archive_memory(zip, dest, c.opts); }), c.error);
    // A fresh dest per case keeps the leftovers of one case from showing in the next.
    EXPECT_EQ(tree(dest), c.left);
  }
}

// Every write of an extraction goes through the platform's failure seam: a full disk at any
// step is reported as such, no half-written file stays, and a failing folder is not made
// behind the seam's back.
TEST(SafeExtractOnDisk, AFailingStepReportsTheDiskAndLeavesNoHalfFile) {
  // For each file step the seam can fail, extraction must report the disk's error text and leave
  // no file behind.
  testkit::TempDir dir;
  const std::string tgz = testkit::make_tar_gz(
      {FixEntry::dir("config/"), FixEntry::file("config/a.toml", std::string(300000, 'a')), FixEntry::file("b", "b")});
  // The archive holds a folder, a 300000-byte file inside it and a second top-level file that is
  // never reached.
  for (auto op : {testkit::FileOp::MakeDir, testkit::FileOp::Create, testkit::FileOp::Write, testkit::FileOp::Close}) {
    const fs::path dest = dir.path() / platform::file_op_name(op);
    {
      // The failure applies only while fail is alive, so the checks after this block see the real
      // file system.
      testkit::FailingFiles fail(op, "config");
      EXPECT_EQ(error_of([&] { extract_archive_memory(tgz, dest); }), testkit::no_space_text()) << file_op_name(op);
    }
    // No file at all remains, so neither a partial a.toml nor the later "b" was left.
    EXPECT_EQ(tree(dest), std::set<std::string>{}) << file_op_name(op);
    // The config folder itself exists in every case except a failing MakeDir, which must not be
    // made some other way.
    EXPECT_EQ(fs::exists(dest / "config"), op != testkit::FileOp::MakeDir) << file_op_name(op);
  }
}

// map_name renames each entry, here by dropping the top folder; an entry for which it returns
// nullopt is skipped.
TEST(SafeExtractOnDisk, MapNameStripsATopFolderAndFilters) {
  testkit::TempDir dir;
  std::string tgz = testkit::make_tar_gz({FixEntry::dir("jdk-21.0.2+13-jre/"),
                                          FixEntry::file("jdk-21.0.2+13-jre/bin/java", "j", 0755),
                                          FixEntry::file("jdk-21.0.2+13-jre/release", "r"), FixEntry::file("stray", "s")});
  ExtractOptions opts;
  // A name without a slash, like "stray", maps to nullopt; the top folder's own entry maps to an
  // empty name.
  opts.map_name = [](const std::string& n) -> std::optional<std::string> {
    auto slash = n.find('/');
    if (slash == std::string::npos) return std::nullopt;
    return n.substr(slash + 1);
  };
  auto res = extract_archive_memory(tgz, dir.path() / "rt", opts);
  EXPECT_EQ(tree(dir.path() / "rt"), (std::set<std::string>{"bin/java", "release"}));
  // Both the dropped top folder entry and "stray" are reported under their archive names, in
  // archive order.
  EXPECT_EQ(res.skipped, (std::vector<std::string>{"jdk-21.0.2+13-jre/", "stray"}));
}

// clean_entry_name maps an archive name to its normalised relative path, or nullopt when it must
// not be extracted.
TEST(CleanEntryName, Table) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  // "./a//b/" becomes "a/b"; any whole ".." component, leading slash or backslash, colon, an empty
  // or dots-only name, a name like "nul.txt" or a component ending in a space is rejected, while
  // "..b" as part of a name is kept.
  const std::vector<Case> cases = {
      {"a/b.txt", "a/b.txt"},   {"a\\b.txt", "a/b.txt"},  {"./a//b/", "a/b"},       {"..", std::nullopt},
      {"a/../b", std::nullopt}, {"/etc/x", std::nullopt}, {"\\x", std::nullopt},    {"C:x", std::nullopt},
      {"c:\\x", std::nullopt},  {"", std::nullopt},       {".", std::nullopt},      {"...", std::nullopt},
      {"a/..b/c", "a/..b/c"},   {"..\\x", std::nullopt},  {"ab:c/d", std::nullopt}, {"x/nul.txt", std::nullopt},
      {"a /b", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_entry_name(c.in), c.out) << c.in;
}
