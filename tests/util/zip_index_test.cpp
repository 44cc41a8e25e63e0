#include "util/zip_index.h"

#include <gtest/gtest.h>

#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"

namespace quor::util {
namespace {
namespace fs = std::filesystem;
using testkit::error_of;
using testkit::FixEntry;
using testkit::ZipMethod;

std::string text_of(size_t n) {
  std::string s;
  while (s.size() < n) s += "line " + std::to_string(s.size()) + " of a compressible text\n";
  s.resize(n);
  return s;
}

void put_u32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

class ZipIndexMethods : public ::testing::TestWithParam<ZipMethod> {};

TEST_P(ZipIndexMethods, ReadsNamedEntriesOnly) {
  testkit::TempDir dir;
  const std::string toml = text_of(5000);
  testkit::spit(dir.path() / "m.jar",
                testkit::make_zip({FixEntry::dir("META-INF/"), FixEntry::file("META-INF/mods.toml", toml),
                                   FixEntry::file("empty", "")},
                                  GetParam()));
  auto z = ZipIndex::open(dir.path() / "m.jar");
  EXPECT_EQ(z.entry_count(), 3u);
  EXPECT_EQ(z.read("META-INF/mods.toml", 1 << 20), toml);
  EXPECT_EQ(z.read("empty", 10), std::string());
  EXPECT_EQ(z.read("meta-inf/mods.toml", 1 << 20), std::nullopt);  // names are case-sensitive
  EXPECT_EQ(z.read("missing", 10), std::nullopt);
  EXPECT_NE(error_of([&] { z.read("META-INF/mods.toml", 4999); }).find("more than the allowed 4999"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(All, ZipIndexMethods,
                         ::testing::Values(ZipMethod::Stored, ZipMethod::Deflate, ZipMethod::Bzip2, ZipMethod::Lzma,
                                           ZipMethod::Xz, ZipMethod::Zstd));

TEST(ZipIndex, ManyEntriesCostOnlyTheDirectoryAndTheEntry) {
  std::vector<FixEntry> entries;
  for (int i = 0; i < 5000; ++i) entries.push_back(FixEntry::file("a/b/C" + std::to_string(i) + ".class", text_of(400)));
  entries.push_back(FixEntry::file("fabric.mod.json", R"({"id":"x"})"));
  testkit::TempDir dir;
  std::string zip = testkit::make_zip(entries);
  testkit::spit(dir.path() / "big.jar", zip);
  auto z = ZipIndex::open(dir.path() / "big.jar");
  EXPECT_EQ(z.read("fabric.mod.json", 100), R"({"id":"x"})");
  EXPECT_EQ(z.entry_count(), 5001u);
  // The directory is about 5001 * (46 + 16) bytes; the data of the classes is never read.
  EXPECT_LT(z.bytes_read(), 5001u * 70 + 70000);
  EXPECT_LT(z.bytes_read(), zip.size() / 2);
}

TEST(ZipIndex, FindsTheEndRecordBehindALongComment) {
  testkit::TempDir dir;
  std::string zip = testkit::make_zip({FixEntry::file("a.txt", "hello")});
  const std::string comment(20000, 'c');
  zip[zip.size() - 2] = static_cast<char>(comment.size() & 0xFF);
  zip[zip.size() - 1] = static_cast<char>(comment.size() >> 8);
  testkit::spit(dir.path() / "c.zip", zip + comment);
  EXPECT_EQ(ZipIndex::open(dir.path() / "c.zip").read("a.txt", 100), "hello");
}

TEST(ZipIndex, RefusesBrokenAndAbsurdArchives) {
  testkit::TempDir dir;
  const std::string good = testkit::make_zip({FixEntry::file("a.txt", text_of(3000))});
  const size_t end = good.size() - 22;
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;  // part of the text; open() or read() fails
  };
  std::string huge_count = good;
  huge_count[end + 10] = huge_count[end + 11] = '\xFF';  // 65535 entries in a tiny directory
  std::string huge_dir = good;
  put_u32(huge_dir, end + 12, 0xFFFFFFF0u);
  std::string huge_entry = good;
  put_u32(huge_entry, good.find("PK\x01\x02") + 24, 0xFFFFFFF0u);  // uncompressed size
  std::string lying_entry = good;
  put_u32(lying_entry, good.find("PK\x01\x02") + 24, 100);  // inflates to more than stated
  const Case cases[] = {
      {"not a zip", "hello, not a zip at all", "not a zip archive"},
      {"truncated", good.substr(0, good.size() / 2), "not a zip archive"},
      {"count", huge_count, "too small for its entry count"},
      {"directory", huge_dir, "central directory claims 4294967280 bytes"},
      {"entry size", huge_entry, "states 4294967280 bytes"},
      {"lying size", lying_entry, "does not inflate to its stated size"},
  };
  for (const auto& c : cases) {
    testkit::spit(dir.path() / "x.jar", c.bytes);
    std::string err = error_of([&] { ZipIndex::open(dir.path() / "x.jar").read("a.txt", 1 << 20); });
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(err.rfind("ZIP-Fehler: ", 0), 0u) << c.what << ": " << err;
  }
  EXPECT_EQ(error_of([&] { ZipIndex::open(dir.path() / "none.jar"); }).rfind("IO-Fehler: ", 0), 0u);
}

}  // namespace
}  // namespace quor::util
