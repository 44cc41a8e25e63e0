#include "util/transfer_wake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quor::util;
using Ms = std::chrono::milliseconds;

// How long the transfer group may wait on its running transfers before its queue needs it.
// The fault this guards against: requests held back by the per-host limit counted as due, so
// the group polled with a zero timeout from the first answer to the last.
TEST(TransferWake, OnlyRequestsThatCouldStartShortenTheWait) {
  struct Queued {
    long ready_in_ms;  // negative: ready since then
    bool room;
  };
  struct Case {
    std::string name;
    std::vector<Queued> queue;
    std::optional<Ms> after;
  };
  const std::vector<Case> cases = {
      {"nothing queued: the transfers alone", {}, std::nullopt},
      {"every ready request held by its host's limit", {{0, false}, {-300, false}, {-5, false}}, std::nullopt},
      {"a ready request with room starts now", {{-40, false}, {-10, true}}, Ms(0)},
      {"a delayed retry with room sets the wait", {{0, false}, {250, true}, {900, true}}, Ms(250)},
      {"a delayed retry without room waits for a transfer's end", {{0, false}, {250, false}}, std::nullopt},
  };
  const auto now = std::chrono::steady_clock::now();
  for (const auto& c : cases) {
    TransferWake wake(now);
    for (const auto& q : c.queue) wake.queued(now + Ms(q.ready_in_ms), q.room);
    EXPECT_EQ(wake.after(), c.after) << c.name;
  }
}

// A ready time between two milliseconds is waited for, not polled for twice.
TEST(TransferWake, PartOfAMillisecondRoundsUp) {
  const auto now = std::chrono::steady_clock::now();
  TransferWake wake(now);
  wake.queued(now + std::chrono::microseconds(1500), true);
  EXPECT_EQ(wake.after(), Ms(2));
}
