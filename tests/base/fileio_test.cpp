/*
 * Tests file helpers against the real disk: ensure_dirs stops creating folders at the first that
 * fails, write_file_atomic leaves a file either old or wholly new when its writer is killed, and
 * safe_join refuses relative paths that leave the base or break the file-name rule.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "kit/temp_home.h"

using namespace quor;
using namespace quor::base;
using namespace quor::base;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempHome;
namespace fs = std::filesystem;

TEST(DataFolder, EnsureDirsStopsAtTheFirstFailure) {
  TempHome home;
  fs::create_directories(home.data());
  // A file standing where the assets folder belongs makes its creation fail; meta-cache, made
  // earlier, must exist and the folders after it must not.
  spit(home.data() / "assets", "a file");
  EXPECT_THROW(ensure_dirs(), AppError);
  EXPECT_TRUE(fs::is_directory(home.data() / "meta-cache"));
  EXPECT_FALSE(fs::exists(home.data() / "libraries"));
  EXPECT_FALSE(fs::exists(home.data() / "instances"));
}

TEST(AtomicWrite, KilledWriterLeavesOldOrNewNeverHalf) {
  quor::testkit::TempDir dir;
  auto target = dir.path() / "profiles.json";
  spit(target, "OLD");
  std::string big(64 << 20, 'N');
  // Each delay kills the forked writer at a different point of its 64 MiB write; the file is reset
  // to OLD after each round, so every delay starts from the same state.
  for (int delay_ms : {0, 5, 30}) {
    pid_t pid = fork();
    if (pid == 0) {
      write_file_atomic(target, big);
      _exit(0);
    }
    usleep(delay_ms * 1000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto now = slurp(target);
    EXPECT_TRUE(now == "OLD" || now == big) << "size " << now.size();
    spit(target, "OLD");
  }
}

// Paths from documents and requests are joined by the one file-name rule (see
// safe_name_test), with the loose spellings documents use ("./a", "a//b").
TEST(SafePaths, Joins) {
  fs::path base = "/data/base";
  struct Case {
    const char* rel;
    std::optional<fs::path> joined;
  } cases[] = {
      {"a/b.jar", base / "a/b.jar"}, {"a\\b.jar", base / "a/b.jar"}, {"./a//b.jar", base / "a/b.jar"},
      {"../x", std::nullopt},        {"a/../../x", std::nullopt},    {"/etc/passwd", std::nullopt},
      {"C:/x", std::nullopt},        {"..\\x", std::nullopt},        {"", std::nullopt},
      {".", std::nullopt},           {"con/x.ogg", std::nullopt},    {"a./b", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_join(base, c.rel), c.joined) << c.rel;
}
