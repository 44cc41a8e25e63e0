#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/temp_home.h"
#include "platform/file.h"
#include "platform/file_fault.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/hash.h"
#include "platform/temp_file.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

std::string hex(const std::string& raw) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) (out += digits[c >> 4]) += digits[c & 15];
  return out;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(WriteAndReplace, NewOrReplacedContentAndNoTemporaryLeft) {
  testkit::TempDir tmp;
  const fs::path target = tmp.path() / "a.json";
  const std::string big(3 << 20, 'x');  // more than one write call on most systems

  for (const std::string& bytes : {std::string("first"), std::string(), big}) {
    ASSERT_FALSE(write_and_replace(target, bytes)) << bytes.size();
    EXPECT_EQ(testkit::slurp(target), bytes);
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"a.json"});
  }
  ASSERT_FALSE(write_and_replace(target, "unsynced", /*sync=*/false));
  EXPECT_EQ(testkit::slurp(target), "unsynced");
}

TEST(WriteAndReplace, FailureLeavesTargetAsItWasAndRemovesTemporary) {
  testkit::TempDir tmp;
  // The target is a folder with content: the rename over it fails after the temp was written.
  const fs::path folder = tmp.path() / "taken";
  fs::create_directories(folder / "inside");
  EXPECT_TRUE(write_and_replace(folder, "bytes"));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"taken"});

  // The temp cannot be made at all: the error is the system's "no such file".
  auto ec = write_and_replace(tmp.path() / "missing" / "kept", "new");
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

// Every step of a replacing write can fail (a full disk, a broken one): the error is the one
// the step met, the old content stays whole and no temporary file is left.
TEST(WriteAndReplace, AFailingStepKeepsTheOldFile) {
  testkit::TempDir tmp;
  const fs::path target = tmp.path() / "profiles.json";
  for (FileOp op : {FileOp::Create, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Rename}) {
    testkit::spit(target, "old");
    {
      ScopedFileFault fault([op](FileOp o, const fs::path&) {
        return o == op ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
      });
      EXPECT_EQ(write_and_replace(target, std::string(100000, 'n')), std::errc::no_space_on_device) << file_op_name(op);
    }
    EXPECT_EQ(testkit::slurp(target), "old") << file_op_name(op);
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"profiles.json"}) << file_op_name(op);
  }
}

// remove_file takes "nothing there" as done and asks the failure seam; remove_entry is the
// same removal without the seam, for which nothing there is an error.
TEST(RemoveFile, NothingThereIsDoneAndTheSeamIsAsked) {
  testkit::TempDir tmp;
  const fs::path file = tmp.path() / "a.jar", empty = tmp.path() / "empty", full = tmp.path() / "full";
  testkit::spit(file, "a");
  fs::create_directories(empty);
  fs::create_directories(full);
  testkit::spit(full / "kept.txt", "k");
  {
    ScopedFileFault fault([](FileOp o, const fs::path&) {
      return o == FileOp::Remove ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    EXPECT_EQ(remove_file(file), std::errc::io_error);
    EXPECT_EQ(testkit::slurp(file), "a");
  }
  struct Case {
    fs::path path;
    bool fails;
  };
  for (const auto& c : std::vector<Case>{{file, false},
                                         {file, false},  // gone already
                                         {tmp.path() / "no" / "such" / "x", false},
                                         {empty, false},
                                         {full, true}}) {
    EXPECT_EQ(static_cast<bool>(remove_file(c.path)), c.fails) << c.path;
    EXPECT_EQ(fs::exists(c.path), c.fails) << c.path;
  }
  EXPECT_EQ(testkit::slurp(full / "kept.txt"), "k");
  const std::error_code ec = remove_entry(file);
  EXPECT_TRUE(ec);
  EXPECT_TRUE(names_nothing(ec)) << ec.message();
  EXPECT_FALSE(names_nothing(remove_entry(full)));
}

// Folders are made with every missing parent; one already there is no failure, a file in
// the way is, and nothing is made past it.
TEST(MakeDirectories, MakesMissingParentsAndRefusesAFileInTheWay) {
  testkit::TempDir tmp;
  const fs::path top = tmp.path();
  testkit::spit(top / "file", "f");
  struct Case {
    fs::path dir;
    bool fails;
  };
  for (const auto& c : std::vector<Case>{{top / "a" / "b" / "c", false},
                                         {top / "a" / "b" / "c", false},  // there already
                                         {top / "a", false},
                                         {top / "d" / "e" / "", false},  // a trailing separator
                                         {top / "a" / "." / "f", false},
                                         {top / "file", true},
                                         {top / "file" / "sub", true}}) {
    EXPECT_EQ(static_cast<bool>(make_directories(c.dir)), c.fails) << c.dir;
    EXPECT_EQ(fs::is_directory(c.dir), !c.fails) << c.dir;
  }
  EXPECT_EQ(make_directories(top / "file"), std::errc::not_a_directory);
  EXPECT_EQ(make_directories(fs::path()), std::errc::invalid_argument);
  EXPECT_EQ(testkit::slurp(top / "file"), "f");
  {
    ScopedFileFault fault([](FileOp o, const fs::path&) {
      return o == FileOp::MakeDir ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
    });
    EXPECT_EQ(make_directories(top / "g" / "h"), std::errc::no_space_on_device);
  }
  EXPECT_FALSE(fs::exists(top / "g"));
}

TEST(TempFile, KeepReplacesKeepNewRefusesDiscardAndDropRemove) {
  testkit::TempDir tmp;
  const fs::path target = tmp.path() / "pack.zip";
  std::error_code ec;
  {
    TempFile t = TempFile::create(target, ".part", ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(t.path().parent_path(), tmp.path());
    const std::string name = t.path().filename().string();
    EXPECT_EQ(name.rfind(".pack.zip.tmp-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with(".part")) << name;
    EXPECT_EQ(temp_name_owner(name), current_process_id());
    ASSERT_FALSE(t.file().write("whole", 5));
    ASSERT_FALSE(t.keep(target));
  }
  EXPECT_EQ(testkit::slurp(target), "whole");
  {
    TempFile t = TempFile::create(target, "", ec);
    ASSERT_FALSE(t.file().write("other", 5));
    EXPECT_EQ(t.keep_new(target), std::errc::file_exists);
  }
  EXPECT_EQ(testkit::slurp(target), "whole");
  {
    TempFile t = TempFile::create(target, "", ec);
    ASSERT_FALSE(t.file().write("never", 5));
    TempFile moved = std::move(t);
  }
  {
    TempFile t = TempFile::create(target, "", ec);
    t.discard();
    t.discard();
  }
  EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"pack.zip"});
  {
    TempFile t = TempFile::create(target, ".download", ec);
    ASSERT_FALSE(t.file().write("later", 5));
    const fs::path kept = t.release(ec);
    ASSERT_FALSE(ec);
    EXPECT_EQ(testkit::slurp(kept), "later");
    fs::remove(kept);
  }
  EXPECT_FALSE(copy_file_whole(target, tmp.path() / "copy.zip"));
  EXPECT_EQ(testkit::slurp(tmp.path() / "copy.zip"), "whole");
  EXPECT_EQ(copy_file_whole(tmp.path() / "none", tmp.path() / "copy.zip"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(testkit::slurp(tmp.path() / "copy.zip"), "whole");
}

// A file being written carries its writer's claim until it is kept or dropped: a sweep of
// leftovers (of any process) cannot remove it, while the same file without a writer goes.
// The claim lasts through the rename that keeps the file, and a sweep never removes a file
// that took another's place under the name.
TEST(TempFile, AWritersClaimKeepsASweepAway) {
  testkit::TempDir tmp;
  const fs::path target = tmp.path() / "mod.jar";
  std::error_code ec;
  {
    TempFile t = TempFile::create(target, ".part", ec);
    ASSERT_FALSE(ec);
    ASSERT_FALSE(t.file().write("half", 4));
    EXPECT_FALSE(remove_unclaimed(t.path()));
    WriterClaim second = WriterClaim::take(t.path(), ec);
    EXPECT_EQ(ec, std::errc::resource_unavailable_try_again);
    EXPECT_FALSE(second.held());
    ASSERT_FALSE(t.keep(target));
  }
  EXPECT_EQ(testkit::slurp(target), "half");
  TempFile t = TempFile::create(target, ".part", ec);
  const fs::path left = t.release(ec);  // its writer gone
  ASSERT_FALSE(ec);
  EXPECT_TRUE(remove_unclaimed(left));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(remove_unclaimed(left)) << "nothing there";
  {
    ScopedFileFault fault([](FileOp o, const fs::path&) {
      return o == FileOp::Remove ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    EXPECT_FALSE(remove_unclaimed(target));
  }
  EXPECT_TRUE(fs::exists(target));
}

// Only names this type (or an older build's temporary files) made carry an owner: a leftover
// of a killed process is told by it, any other file is never taken for one.
TEST(TempFile, OwnerOfANameTable) {
  struct Case {
    std::string name;
    uint32_t owner;
  } cases[] = {
      {".profiles.json.tmp-4711-0-0a1b2c3d", 4711},
      {".x.jar.tmp-12-7-deadbeef.part", 12},
      {"..quorlauncher-sync.json.tmp-99-1-00000000", 99},
      {"profiles.json.tmp-4711-0-4711", 4711},  // an older build's name
      {"profiles.json.tmp-1-2", 0},
      {"notes.tmp-x", 0},
      {".a.tmp-0-1-12345678", 0},
      {".a.tmp-12-1-xyz", 0},
      {".a.tmp-12-1-12345678x", 0},
      {".a.tmp-99999999999-1-12345678", 0},
      {"mod.jar", 0},
      {".tmp-5-5-5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(temp_name_owner(c.name), c.owner) << c.name;
  for (int i = 0; i < 3; ++i) {
    const fs::path a = temp_path_for("/d/" + std::string(300, 'n'), ".unpack");
    EXPECT_LE(a.filename().string().size(), 160u) << "a long final name is cut";
    EXPECT_EQ(temp_name_owner(a.filename().string()), current_process_id());
    EXPECT_NE(a, temp_path_for("/d/" + std::string(300, 'n'), ".unpack"));
  }
}

TEST(File, ReadsToTheEndAndReportsWhatIsNotARegularFile) {
  testkit::TempDir tmp;
  std::error_code ec;
  File missing = File::open_read(tmp.path() / "none", false, ec);
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(missing.is_open());

  testkit::spit(tmp.path() / "f", "0123456789");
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

TEST(File, ReadAtReadsExactlyThereOrReportsTheEnd) {
  testkit::TempDir tmp;
  testkit::spit(tmp.path() / "f", "0123456789");
  std::error_code ec;
  File f = File::open_regular(tmp.path() / "f", ec);
  ASSERT_FALSE(ec);
  std::string got(3, '\0');
  ASSERT_FALSE(f.read_at(got.data(), 3, 7));
  EXPECT_EQ(got, "789");
  ASSERT_FALSE(f.read_at(got.data(), 3, 0));
  EXPECT_EQ(got, "012");
  EXPECT_EQ(f.read_at(got.data(), 3, 8), std::errc::io_error) << "the file ends before";
}

// Only a regular file (a link to one included) opens for a whole read: anything else is
// refused at once, never waited on or read without end.
TEST(File, OpenRegularRefusesWhatIsNoFile) {
  testkit::TempDir tmp;
  testkit::spit(tmp.path() / "f", "data");
  std::error_code ec;
  EXPECT_TRUE(File::open_regular(tmp.path() / "f", ec).is_open());
  File::open_regular(tmp.path() / "none", ec);
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  File::open_regular(tmp.path(), ec);
  EXPECT_EQ(ec, FileError::NotRegular) << ec.message();
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((tmp.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(tmp.path() / "f", tmp.path() / "to-file");
  fs::create_symlink("/dev/zero", tmp.path() / "to-zero");
  fs::create_symlink(tmp.path() / "loop-b", tmp.path() / "loop-a");
  fs::create_symlink(tmp.path() / "loop-a", tmp.path() / "loop-b");
  struct Case {
    const char* name;
    std::error_code want;
  } cases[] = {
      {"to-file", {}},
      {"fifo", FileError::NotRegular},
      {"to-zero", FileError::NotRegular},
      {"loop-a", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
  };
  for (const auto& c : cases) {
    File f = File::open_regular(tmp.path() / c.name, ec);
    EXPECT_EQ(ec, c.want) << c.name << ": " << ec.message();
    EXPECT_EQ(f.is_open(), !c.want) << c.name;
  }
#endif
  EXPECT_EQ(make_error_code(FileError::NotRegular).message(), "Not a regular file");
}

#ifndef _WIN32
TEST(File, CreateRefusesLinksWhenAskedAndSetsTheModeOutright) {
  testkit::TempDir tmp;
  const fs::path victim = tmp.path() / "victim", link = tmp.path() / "link";
  testkit::spit(victim, "keep");
  fs::create_symlink(victim, link);
  std::error_code ec;
  File refused = File::create(link, {.no_follow = true}, ec);
  EXPECT_TRUE(ec);
  EXPECT_EQ(testkit::slurp(victim), "keep");

  const fs::path tool = tmp.path() / "tool";
  testkit::spit(tool, "old");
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
  EXPECT_EQ(testkit::slurp(tool), "new");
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
    EXPECT_EQ(testkit::slurp(p), want) << "run " << r;
  }

  const fs::path p = tmp.path() / "g";
  std::error_code ec;
  File f = File::create(p, {}, ec);
  ASSERT_FALSE(f.write("kept", 4));
  ASSERT_FALSE(f.flush());
  EXPECT_EQ(testkit::slurp(p), "kept");
  ASSERT_FALSE(f.write(" synced", 7));
  ASSERT_FALSE(f.sync());
  EXPECT_EQ(testkit::slurp(p), "kept synced");
  ASSERT_FALSE(f.write(" dropped", 8));
  f = File();
  EXPECT_EQ(testkit::slurp(p), "kept synced");

  // What is collected moves with the file.
  File from = File::create(p, {}, ec);
  ASSERT_FALSE(from.write("moved", 5));
  File to = std::move(from);
  ASSERT_FALSE(to.close());
  EXPECT_EQ(testkit::slurp(p), "moved");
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
