#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/temp_home.h"
#include "platform/file.h"
#include "platform/hash.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

std::string content(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string hex(const std::string& raw) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) (out += digits[c >> 4]) += digits[c & 15];
  return out;
}

TEST(WriteAndReplace, NewOrReplacedContentAndNoTemporaryLeft) {
  testkit::TempDir tmp;
  const fs::path target = tmp.path() / "a.json", temp = tmp.path() / "a.json.tmp";
  const std::string big(3 << 20, 'x');  // more than one write call on most systems

  for (const std::string& bytes : {std::string("first"), std::string(), big}) {
    ASSERT_FALSE(write_and_replace(target, temp, bytes)) << bytes.size();
    EXPECT_EQ(content(target), bytes);
    EXPECT_FALSE(fs::exists(temp));
  }
  ASSERT_FALSE(write_and_replace(target, temp, "unsynced", /*sync=*/false));
  EXPECT_EQ(content(target), "unsynced");
}

TEST(WriteAndReplace, FailureLeavesTargetAsItWasAndRemovesTemporary) {
  testkit::TempDir tmp;
  // The target is a folder with content: the rename over it fails after the temp was written.
  const fs::path folder = tmp.path() / "taken", temp = tmp.path() / "taken.tmp";
  fs::create_directories(folder / "inside");
  EXPECT_TRUE(write_and_replace(folder, temp, "bytes"));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_FALSE(fs::exists(temp));

  // The temp cannot be made at all: the error is the system's "no such file".
  const fs::path target = tmp.path() / "kept";
  put(target, "old");
  auto ec = write_and_replace(target, tmp.path() / "missing" / "kept.tmp", "new");
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_EQ(content(target), "old");
}

TEST(File, ReadsToTheEndAndReportsWhatIsNotARegularFile) {
  testkit::TempDir tmp;
  std::error_code ec;
  File missing = File::open_read(tmp.path() / "none", false, ec);
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(missing.is_open());

  put(tmp.path() / "f", "0123456789");
  File f = File::open_read(tmp.path() / "f", false, ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(f.regular_size(ec), 10u);
  std::string got(4, '\0'), all;
  while (size_t n = f.read(got.data(), got.size(), ec)) all.append(got, 0, n);
  EXPECT_FALSE(ec);
  EXPECT_EQ(all, "0123456789");
  EXPECT_FALSE(f.close());
  EXPECT_FALSE(f.close()) << "a second close is a no-op";

#ifndef _WIN32  // a folder opens for reading only on POSIX systems
  File dir = File::open_read(tmp.path(), false, ec);
  ASSERT_FALSE(ec);
  dir.regular_size(ec);
  EXPECT_EQ(ec, std::errc::invalid_argument);
#endif
}

#ifndef _WIN32
TEST(File, CreateRefusesLinksWhenAskedAndSetsTheModeOutright) {
  testkit::TempDir tmp;
  const fs::path victim = tmp.path() / "victim", link = tmp.path() / "link";
  put(victim, "keep");
  fs::create_symlink(victim, link);
  std::error_code ec;
  File refused = File::create(link, {.no_follow = true}, ec);
  EXPECT_TRUE(ec);
  EXPECT_EQ(content(victim), "keep");

  const fs::path tool = tmp.path() / "tool";
  put(tool, "old");
  fs::permissions(tool, fs::perms::owner_read | fs::perms::owner_write);
  for (bool executable : {true, false}) {
    File f = File::create(tool, {.executable = executable}, ec);
    ASSERT_FALSE(ec);
    EXPECT_FALSE(f.write_all("new", 3));
    EXPECT_FALSE(f.close());
    const auto perms = fs::status(tool).permissions();
    EXPECT_EQ((perms & fs::perms::others_exec) != fs::perms::none, executable);
    EXPECT_EQ((perms & fs::perms::others_read) != fs::perms::none, true);
  }
  EXPECT_EQ(content(tool), "new");
}
#endif

TEST(Hash, KnownDigestsInOneOrManyPieces) {
  struct Case {
    HashKind kind;
    const char* hex_of_abc;
  };
  const Case cases[] = {
      {HashKind::Md5, "900150983cd24fb0d6963f7d28e17f72"},
      {HashKind::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {HashKind::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {HashKind::Sha512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& c : cases) {
    Hash whole(c.kind);
    whole.update("abc", 3);
    EXPECT_EQ(hex(whole.finish()), c.hex_of_abc);
    Hash pieces(c.kind);
    pieces.update("a", 1);
    pieces.update("", 0);
    pieces.update("bc", 2);
    EXPECT_EQ(hex(pieces.finish()), c.hex_of_abc);
  }
}

}  // namespace
}  // namespace quor::platform
