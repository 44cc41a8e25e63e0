/*
 * Checks that private_temp_dir returns a per-user folder under TMPDIR and holds it at mode 0700,
 * and that write_private_file replaces a file whole. A folder that is a symlink, or that belongs
 * to another user, makes private_temp_dir throw. A link at the file's name is replaced rather than
 * written through, and the written file gets mode 0600.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "platform/private_files.h"

namespace quor::platform {
namespace {

namespace fs = std::filesystem;

// lstat reports the link itself rather than its target, and the mask keeps only the permission
// bits.
mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 0777;
}

TEST(PrivateFiles, FolderIsThisUsersAloneOrRefused) {
  testkit::TempDir tmp;
  testkit::ScopedEnv env("TMPDIR", tmp.path().string());
  const fs::path dir = tmp.path() / ("scratch-" + std::to_string(::getuid()));

  // The folder is TMPDIR joined with the prefix and the real uid.
  EXPECT_EQ(private_temp_dir("scratch"), dir);
  EXPECT_EQ(mode_of(dir), 0700u);
  // The second call must tighten the folder back to 0700 instead of refusing it.
  fs::permissions(dir, fs::perms::all);  // opened up by someone: closed again
  EXPECT_EQ(private_temp_dir("scratch"), dir);
  EXPECT_EQ(mode_of(dir), 0700u);

  fs::remove(dir);
  fs::create_directory(tmp.path() / "planted");
  // A symlink at the folder's path must be refused even though it points to a real folder.
  fs::create_directory_symlink(tmp.path() / "planted", dir);
  EXPECT_THROW(private_temp_dir("scratch"), std::system_error);

  if (::getuid() == 0) {  // only root can hand a folder to another user
    fs::remove(dir);
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    EXPECT_THROW(private_temp_dir("scratch"), std::system_error);
  }
}

TEST(PrivateFiles, WriteReplacesWholeAndNeverFollowsALink) {
  testkit::TempDir tmp;
  testkit::spit(tmp.path() / "victim", "keep");
  fs::create_symlink(tmp.path() / "victim", tmp.path() / "prompt.txt");
  write_private_file(tmp.path(), "prompt.txt", "neu");
  EXPECT_EQ(testkit::slurp(tmp.path() / "victim"), "keep");
  EXPECT_EQ(testkit::slurp(tmp.path() / "prompt.txt"), "neu");
  EXPECT_EQ(mode_of(tmp.path() / "prompt.txt"), 0600u);
  write_private_file(tmp.path(), "prompt.txt", "");
  EXPECT_EQ(testkit::slurp(tmp.path() / "prompt.txt"), "");
  // Only victim and prompt.txt may remain in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);  // no temporary left
}

}  // namespace
}  // namespace quor::platform
