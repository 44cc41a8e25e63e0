// A started program begins with every signal at its default and none blocked, whatever the
// launcher inherited (nohup ignores HUP) or set for itself (it ignores PIPE).
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "kit/temp_home.h"
#include "platform/process.h"
#include "platform/spawn_detached.h"

namespace quor::platform {
namespace {

using namespace std::chrono_literals;

// The launcher as nohup and a desktop session might leave it: HUP, QUIT, USR1 and XFSZ
// ignored, USR2 blocked. Everything is put back afterwards.
class InheritedSignals {
 public:
  InheritedSignals() {
    for (int s : kIgnored) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigaction(s, &ignore, &old_[s]);
    }
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &block, &old_mask_);
  }
  ~InheritedSignals() {
    for (int s : kIgnored) sigaction(s, &old_[s], nullptr);
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }

 private:
  static constexpr int kIgnored[] = {SIGHUP, SIGQUIT, SIGUSR1, SIGXFSZ, SIGPIPE};
  struct sigaction old_[NSIG] {};
  sigset_t old_mask_{};
};

// The signal set of a "SigIgn:" or "SigBlk:" line of a /proc status text (bit n-1 is signal n).
uint64_t signal_set(const std::string& status, const std::string& name) {
  auto at = status.find(name + ":\t");
  if (at == std::string::npos) return ~uint64_t{0};
  return std::stoull(status.substr(at + name.size() + 2, 16), nullptr, 16);
}

// The C library's own two signals (32 and 33, for thread cancellation and set*id calls) are
// set aside by its spawn itself; a C library program installs its handlers for them when
// it needs them. Every other signal must be at its default.
constexpr uint64_t kLibraryInternal = (uint64_t{1} << 31) | (uint64_t{1} << 32);

void expect_defaults(const std::string& status) {
  EXPECT_EQ(signal_set(status, "SigIgn") & ~kLibraryInternal, 0u) << status;
  EXPECT_EQ(signal_set(status, "SigBlk"), 0u) << status;
}

TEST(ChildSignals, StartedProgramsGetDefaultDispositionsAndNoMask) {
  InheritedSignals inherited;
  CapturedRun run = run_captured("cat", {"/proc/self/status"}, std::chrono::milliseconds(30000));
  ASSERT_EQ(run.code, 0) << run.err;
  expect_defaults(run.out);
}

TEST(ChildSignals, DetachedProgramsGetDefaultDispositionsAndNoMask) {
  InheritedSignals inherited;
  testkit::TempDir tmp;
  const auto out = tmp.path() / "status";
  // The shell hands on what it was given; cat shows it.
  ASSERT_EQ(spawn_detached({"/bin/sh", "-c",
                            "cat /proc/self/status > '" + out.string() + ".part' && mv '" + out.string() + ".part' '" +
                                out.string() + "'"},
                           false, true),
            0);
  for (int i = 0; i < 600 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(50ms);
  expect_defaults(testkit::slurp(out));
}

}  // namespace
}  // namespace quor::platform
