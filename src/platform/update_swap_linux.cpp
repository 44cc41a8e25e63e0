#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/spawn_detached.h"
#include "platform/update_swap.h"

namespace quor::platform {
namespace fs = std::filesystem;

fs::path current_executable() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::system_error(ec, "current executable");
  return p;
}

bool update_swap_uses_script() { return false; }

namespace {
[[noreturn]] void fail(int err, const char* what) { throw std::system_error(err, std::generic_category(), what); }
}  // namespace

void start_update_swap(const UpdateSwap& s) {
  struct stat st {};
  mode_t mode = ::stat(s.exe.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
  if (::chmod(s.new_exe.c_str(), mode | S_IXUSR) != 0) fail(errno, "chmod");

  // The backup is a second name for the running file, so it costs no space and no time.
  std::error_code ec;
  fs::remove(s.old_exe, ec);
  if (::link(s.exe.c_str(), s.old_exe.c_str()) != 0) {
    ec.clear();
    fs::copy_file(s.exe, s.old_exe, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::system_error(ec, "backup");
  }
  // rename() is atomic: the executable's name always holds either the old or the new one.
  if (::rename(s.new_exe.c_str(), s.exe.c_str()) != 0) {
    int err = errno;
    fs::remove(s.old_exe, ec);
    fail(err, "rename");
  }
  if (int rc = spawn_detached({s.exe.string()}, false, false); rc != 0) {
    ::rename(s.old_exe.c_str(), s.exe.c_str());
    fail(rc, "spawn");
  }
}

}  // namespace quor::platform
