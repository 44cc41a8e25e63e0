// A started program holds none of the launcher's descriptors besides its standard streams: a
// socket opened without close-on-exec (the bridge's connection, its listening port) would stay
// open for as long as the game runs, and a client waiting for the answer's end would wait for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "kit/temp_home.h"
#include "platform/process.h"
#include "platform/spawn_detached.h"

namespace quor::platform {
namespace {

using namespace std::chrono_literals;

constexpr int kHeld = 100;

// A descriptor the launcher holds open without close-on-exec, at a number no program opens
// on its own; closed again afterwards.
class HeldDescriptor {
 public:
  HeldDescriptor() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::dup2(ends[0], kHeld), kHeld);
    ::close(ends[0]);
    ::close(ends[1]);
  }
  ~HeldDescriptor() { ::close(kHeld); }
  HeldDescriptor(const HeldDescriptor&) = delete;
  HeldDescriptor& operator=(const HeldDescriptor&) = delete;
};

const std::string kProbe = "if [ -e /proc/self/fd/" + std::to_string(kHeld) + " ]; then echo held; else echo closed; fi";

TEST(ChildDescriptors, StartedProgramsGetOnlyTheStandardStreams) {
  HeldDescriptor held;
  CapturedRun run = run_captured("/bin/sh", {"-c", kProbe}, std::chrono::milliseconds(30000));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "closed\n");
}

TEST(ChildDescriptors, DetachedProgramsGetOnlyTheStandardStreams) {
  HeldDescriptor held;
  testkit::TempDir tmp;
  const auto out = tmp.path() / "probe";
  const std::string part = out.string() + ".part";
  ASSERT_EQ(spawn_detached({"/bin/sh", "-c", "{ " + kProbe + "; } > '" + part + "' && mv '" + part + "' '" + out.string() + "'"},
                           false, true),
            0);
  for (int i = 0; i < 600 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(50ms);
  EXPECT_EQ(testkit::slurp(out), "closed\n");
}

}  // namespace
}  // namespace quor::platform
