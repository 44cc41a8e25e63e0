#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os.h"
#include "platform/process.h"

namespace quor::platform {
namespace {

// The launcher's network threads write to peers that may hang up at any moment: that must be a
// failed write, while the programs it starts (the game among them) keep the usual behaviour.
TEST(BrokenPipe, AWriteToAGonePeerFailsAndChildrenGetTheDefaultBack) {
  ignore_broken_pipe();
  ignore_broken_pipe();  // a second caller changes nothing
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  errno = 0;
  EXPECT_EQ(::write(fds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  ::close(fds[1]);

  // SigIgn is a hexadecimal mask; signal 13 (SIGPIPE) is bit 12.
  auto run = run_captured("/bin/sh", {"-c", "grep SigIgn /proc/self/status"}, std::chrono::seconds(20));
  ASSERT_EQ(run.code, 0) << run.err;
  auto mask = std::stoull(run.out.substr(run.out.find(':') + 1), nullptr, 16);
  EXPECT_EQ(mask & (1ull << 12), 0u) << run.out;
}

}  // namespace
}  // namespace quor::platform
