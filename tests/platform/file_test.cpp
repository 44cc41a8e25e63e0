#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Buffered pieces of every size, mixed with direct writes, land in order; what is still
// collected reaches the file on flush, sync and close, and is dropped with the object.
TEST(File, BufferedWritesKeepTheirOrder) {
  testkit::TempDir tmp;
  const size_t cap = File::kWriteBuffer;
  auto piece = [](size_t n, char c) { return std::string(n, c); };
  struct Step {
    std::string bytes;
    bool direct;  // write_all instead of write
  };
  const std::vector<std::vector<Step>> runs = {
      {{piece(10, 'a'), false}, {piece(20, 'b'), false}},
      {{piece(cap - 1, 'a'), false}, {piece(2, 'b'), false}, {piece(5, 'c'), false}},
      {{piece(3, 'a'), false}, {piece(cap, 'b'), false}, {piece(4, 'c'), false}},
      {{piece(3, 'a'), false}, {piece(3 * cap + 7, 'b'), false}},
      {{piece(5, 'a'), false}, {piece(6, 'b'), true}, {piece(7, 'c'), false}},
      {{std::string(), false}, {piece(1, 'a'), false}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    const fs::path p = tmp.path() / ("f" + std::to_string(r));
    std::error_code ec;
    File f = File::create(p, {}, ec);
    ASSERT_FALSE(ec);
    std::string want;
    for (const auto& step : runs[r]) {
      ASSERT_FALSE(step.direct ? f.write_all(step.bytes.data(), step.bytes.size())
                               : f.write(step.bytes.data(), step.bytes.size()));
      want += step.bytes;
    }
    ASSERT_FALSE(f.close());
    EXPECT_EQ(content(p), want) << "run " << r;
  }

  const fs::path p = tmp.path() / "g";
  std::error_code ec;
  File f = File::create(p, {}, ec);
  ASSERT_FALSE(f.write("kept", 4));
  ASSERT_FALSE(f.flush());
  EXPECT_EQ(content(p), "kept");
  ASSERT_FALSE(f.write(" synced", 7));
  ASSERT_FALSE(f.sync());
  EXPECT_EQ(content(p), "kept synced");
  ASSERT_FALSE(f.write(" dropped", 8));
  f = File();
  EXPECT_EQ(content(p), "kept synced");

  // What is collected moves with the file.
  File from = File::create(p, {}, ec);
  ASSERT_FALSE(from.write("moved", 5));
  File to = std::move(from);
  ASSERT_FALSE(to.close());
  EXPECT_EQ(content(p), "moved");
}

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
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9a"
       "c94fa54ca49f"},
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
