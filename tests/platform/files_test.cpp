#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "kit/temp_home.h"
#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/threads.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

// Each failure the seam answers for `op`, on every path.
ScopedFileFault failing(FileOp op) {
  return ScopedFileFault([op](FileOp o, const fs::path&) {
    return o == op ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
  });
}

// A name is claimed by making its folder: only the first claim wins, whatever stood there.
TEST(MakeNewDirectory, ClaimsOnlyAFreeName) {
  testkit::TempDir tmp;
  testkit::spit(tmp.path() / "file", "f");
  EXPECT_FALSE(make_new_directory(tmp.path() / "a"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "a"));
  EXPECT_EQ(make_new_directory(tmp.path() / "a"), std::errc::file_exists);
  EXPECT_EQ(make_new_directory(tmp.path() / "file"), std::errc::file_exists);
  EXPECT_EQ(testkit::slurp(tmp.path() / "file"), "f");
  EXPECT_TRUE(make_new_directory(tmp.path() / "missing" / "b"));  // its parent must be there
  {
    auto fault = failing(FileOp::MakeDir);
    EXPECT_EQ(make_new_directory(tmp.path() / "c"), std::errc::no_space_on_device);
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "c"));
}

TEST(MakeHardLink, SecondNameOfTheSameFileOrTheReason) {
  testkit::TempDir tmp;
  const fs::path object = tmp.path() / "object";
  testkit::spit(object, "bytes");
  ASSERT_FALSE(make_hard_link(object, tmp.path() / "link"));
  EXPECT_EQ(testkit::slurp(tmp.path() / "link"), "bytes");
  EXPECT_TRUE(fs::equivalent(object, tmp.path() / "link"));
  EXPECT_TRUE(make_hard_link(object, tmp.path() / "link"));  // something already there
  EXPECT_TRUE(make_hard_link(tmp.path() / "none", tmp.path() / "other"));
  {
    auto fault = failing(FileOp::Create);
    EXPECT_EQ(make_hard_link(object, tmp.path() / "seam"), std::errc::no_space_on_device);
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "seam"));
}

// A removal the seam fails stops the walk and names where; nothing there is done already.
TEST(RemoveTree, AsksTheSeamForEachEntry) {
  testkit::TempDir tmp;
  const fs::path top = tmp.path() / "top";
  fs::create_directories(top / "sub");
  testkit::spit(top / "sub" / "a", "a");
  {
    ScopedFileFault fault([](FileOp o, const fs::path& p) {
      return o == FileOp::Remove && p.filename() == "a" ? std::make_error_code(std::errc::permission_denied)
                                                        : std::error_code();
    });
    fs::path failed;
    EXPECT_EQ(remove_tree(top, &failed), std::errc::permission_denied);
    EXPECT_EQ(failed, top / "sub" / "a");
    EXPECT_TRUE(fs::exists(top / "sub" / "a"));
  }
  EXPECT_FALSE(remove_tree(top));
  EXPECT_FALSE(fs::exists(top));
  EXPECT_FALSE(remove_tree(top));
}

// A stack larger than a thread's default (8 MiB on Linux) holds what would overflow it; what
// the work throws arrives at the caller.
TEST(RunOnLargeStack, RunsOnItsOwnThreadAndHandsBackAFailure) {
  constexpr size_t kBig = size_t{12} << 20;
  std::thread::id ran_on;
  char last = 0;
  ASSERT_TRUE(run_on_large_stack(kBig + (size_t{8} << 20), [&] {
    std::array<char, kBig> big;
    big.fill('x');
    last = static_cast<volatile char*>(big.data())[kBig - 1];
    ran_on = std::this_thread::get_id();
  }));
  EXPECT_EQ(last, 'x');
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_THROW(run_on_large_stack(1 << 20, [] { throw std::runtime_error("failed"); }), std::runtime_error);
}

}  // namespace
}  // namespace quor::platform
