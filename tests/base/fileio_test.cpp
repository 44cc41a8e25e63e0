#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "kit/temp_home.h"

using namespace quor;
using namespace quor::app;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempHome;
namespace fs = std::filesystem;

TEST(DataFolder, EnsureDirsStopsAtTheFirstFailure) {
  TempHome home;
  fs::create_directories(home.data());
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

TEST(SafePaths, PlainNamesAndJoins) {
  EXPECT_TRUE(is_plain_name("Survival"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:"}) EXPECT_FALSE(is_plain_name(bad)) << bad;
  fs::path base = "/data/base";
  EXPECT_EQ(*safe_join(base, "a/b.jar"), base / "a/b.jar");
  for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "C:/x", "..\\x", ""})
    EXPECT_FALSE(safe_join(base, bad).has_value()) << bad;
}
