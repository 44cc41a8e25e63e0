/*
 * Test helpers shared by the auth tests. Bridge builds a real Dispatcher that has only the auth
 * module's registered commands. Its call() blocks until the command replies, and its start() hands
 * the command over and returns at once. The shell helpers run commands through popen and report
 * the exit status and output. run_in_private_session writes a bus configuration and a bash script
 * into the given folder, then runs the script under dbus-run-session, so a test's HOME, XDG
 * folders and session bus never touch the real ones.
 */
#include "auth_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace quor::auth {
void register_commands(app::Registry& r);
}

namespace quor::auth::testing {

Bridge::Bridge() {
  app::Registry r;
  register_commands(r);
  // The dispatcher shares the public `state` member, so tests can read and set the cached active
  // account that commands see. NullSink takes the events the commands emit.
  d_ = std::make_unique<app::Dispatcher>(std::move(r), state, std::make_shared<base::NullSink>());
}

Answer Bridge::call(const std::string& name, Json args) {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  Answer a;
  // The reply may come from another thread, so the result and the `done` flag are written under
  // the mutex and waiters are woken through the condition variable.
  bool handled = d_->invoke(name, std::move(args), nullptr, [&](bool ok, const Json& v) {
    std::lock_guard lk(mu);
    a.ok = ok;
    a.value = v;
    done = true;
    cv.notify_all();
  });
  // invoke returns false when the command is not registered. No reply will ever come in that case,
  // so waiting here would block for ever.
  if (!handled) return {false, Json("not handled")};
  std::unique_lock lk(mu);
  // The predicate covers a reply that arrives before this wait starts, and spurious wakeups.
  cv.wait(lk, [&] { return done; });
  return a;
}

bool Bridge::start(const std::string& name, Json args, app::Dispatcher::Reply reply) {
  return d_->invoke(name, std::move(args), nullptr, std::move(reply));
}

bool have(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string self_exe() {
  std::array<char, 4096> buf{};
  // readlink does not add a terminating NUL. Reading at most size-1 bytes and then building the
  // string from the returned length is enough. A failure (n of -1) gives an empty string.
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

SessionRun run_command(const std::string& cmd) {
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return {-1, ""};
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  int st = pclose(f);
  // A child killed by a signal has no exit status; it is reported as -1, the same as a failed
  // popen.
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

std::string sh(const std::string& cmd) { return run_command(cmd).out; }

std::string quorctl_path() { return std::string(QUOR_BUILD_DIR) + "/quorctl"; }

SessionRun run_in_private_session(const std::filesystem::path& dir, bool with_keyring, const std::string& inner) {
  // The bus listens on a socket inside `dir` and lets any client own any name. With no service
  // files configured, nothing can be started on demand.
  std::ofstream(dir / "bus.conf") << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" << dir.string()
                                  << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  std::string d = dir.string();
  std::ofstream script(dir / "run.sh");
  script << "set -u\n"
         << "export HOME='" << d << "' XDG_DATA_HOME='" << d << "/data' XDG_CONFIG_HOME='" << d << "/cfg'"
         << " XDG_RUNTIME_DIR='" << d << "' QUOR_AUTH_SESSION_DIR='" << d << "'\n"
         << "unset DISPLAY WAYLAND_DISPLAY\n";
  if (with_keyring) {
    // The keyring daemon is unlocked from stdin and runs in the background. The loop then asks the
    // bus up to 100 times, 0.1 s apart (about ten seconds), whether the secrets name has an owner
    // yet.
    script << "printf 'throwaway-pw' | gnome-keyring-daemon --foreground --unlock --components=secrets "
              ">/dev/null 2>&1 &\nGK=$!\n"
           << "for i in $(seq 1 100); do dbus-send --session --print-reply --dest=org.freedesktop.DBus "
              "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets "
              "2>/dev/null | grep -q 'boolean true' && break; sleep 0.1; done\n";
  }
  // `rc` is captured right after the inner commands, so killing the keyring afterwards cannot
  // change the script's exit status.
  script << inner << "\nrc=$?\n";
  if (with_keyring) script << "kill $GK 2>/dev/null; wait $GK 2>/dev/null\n";
  script << "exit $rc\n";
  script.close();
  // stderr is merged into the captured output so failures show up in test messages. `timeout`
  // bounds a hung session at 120 s.
  return run_command("timeout 120 dbus-run-session --config-file='" + d + "/bus.conf' -- bash '" + d + "/run.sh' 2>&1");
}

}  // namespace quor::auth::testing
