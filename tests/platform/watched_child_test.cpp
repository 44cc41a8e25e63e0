// The one way a started program is followed: its output as lines, its end once, after its
// last lines, and a kill that never reaches a process whose id was handed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "kit/process.h"
#include "platform/watched_child.h"

namespace quor::platform {
namespace {

using namespace std::chrono_literals;

// Hands out the chunks given, then the end of the stream (or a read error).
class ChunkPipe : public PipeReader {
 public:
  ChunkPipe(std::deque<std::string> chunks, bool fail_at_end) : chunks_(std::move(chunks)), fail_(fail_at_end) {}
  size_t read(char* buf, size_t n) override {
    if (chunks_.empty()) {
      if (fail_) throw std::system_error(EIO, std::generic_category(), "read");
      return 0;
    }
    std::string c = chunks_.front();
    chunks_.pop_front();
    size_t k = std::min(n, c.size());
    std::copy(c.begin(), c.begin() + k, buf);
    if (k < c.size()) chunks_.push_front(c.substr(k));
    return k;
  }

 private:
  std::deque<std::string> chunks_;
  bool fail_;
};

TEST(ReadLines, SplitsAtLineFeedsAcrossReads) {
  struct Case {
    const char* what;
    std::deque<std::string> chunks;
    bool fail_at_end;
    size_t max_line;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CRLF and LF", {"a\r", "\nb\n"}, false, 0, {"a", "b"}},
      {"only the CR before the LF goes", {"c\r\r\n", "d\re\n"}, false, 0, {"c\r", "d\re"}},
      {"empty lines stay", {"\n\r\n"}, false, 0, {"", ""}},
      {"split across reads", {"hal", "f li", "ne\nnext", "\n"}, false, 0, {"half line", "next"}},
      {"bytes arrive as read", {"\xff\xfe\n\xC3", "\xA4\n"}, false, 0, {"\xff\xfe", "\xC3\xA4"}},
      {"last line without an end", {"done\ntail\r"}, false, 0, {"done", "tail"}},
      {"a read error ends the stream", {"kept\npartial"}, true, 0, {"kept", "partial"}},
      {"nothing at all", {}, false, 0, {}},
      {"a long line in pieces across reads", {"abcdefg", "hij\nxy\n"}, false, 4, {"abcd", "efgh", "ij", "xy"}},
      {"a long line in pieces within one read", {"abcdefghij\nxy"}, false, 4, {"abcd", "efgh", "ij", "xy"}},
  };
  for (const auto& c : cases) {
    ChunkPipe pipe(c.chunks, c.fail_at_end);
    std::vector<std::string> got;
    read_lines(
        pipe, [&](std::string_view l) { got.emplace_back(l); }, c.max_line);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

// A console's lines: a carriage return ends a line as a terminal shows it (progress redrawn in
// place), and a line past the bound is cut once with a marker while the next comes whole.
TEST(ReadLines, CarriageReturnsEndLinesAndLongLinesAreCutOnce) {
  struct Case {
    const char* what;
    std::deque<std::string> chunks;
    size_t max_line;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"progress redrawn in place", {"10%\r20%\r30%\r\n"}, 0, {"10%", "20%", "30%"}},
      {"a redraw of a line still empty ends nothing", {"\r1\r2\ndone\n"}, 0, {"1", "2", "done"}},
      {"CR runs before LF are one end, across reads", {"a\r", "\r", "\nb\r\n\r\n"}, 0, {"a", "b", ""}},
      {"the last line at the end of the stream", {"x\ry"}, 0, {"x", "y"}},
      {"a long line is cut once, the next comes whole", {"abcdefgh", "ij\nnext\n"}, 4, {"abcd~", "next"}},
      {"a line of the bound itself is whole", {"abcd\nabcd"}, 4, {"abcd", "abcd"}},
      {"the cut never splits a character",
       {"ab\xC3\xA4"
        "cd\n"},
       3,
       {"ab~"}},
      {"a long line ended by a carriage return", {"abcdefg\rxy\n"}, 4, {"abcd~", "xy"}},
      {"a long line the stream ends in", {"abcdefg"}, 4, {"abcd~"}},
  };
  for (const auto& c : cases) {
    ChunkPipe pipe(c.chunks, false);
    LineRules rules;
    rules.max_line = c.max_line;
    rules.cut_marker = "~";
    rules.carriage_return_ends_line = true;
    std::vector<std::string> got;
    read_lines(
        pipe, [&](std::string_view l) { got.emplace_back(l); }, rules);
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

// What a watched child reported, in order.
struct Record {
  std::mutex mu;
  std::condition_variable cv;
  std::vector<std::string> events;
  void add(std::string e) {
    std::lock_guard lk(mu);
    events.push_back(std::move(e));
    cv.notify_all();
  }
  std::vector<std::string> snapshot() {
    std::lock_guard lk(mu);
    return events;
  }
};

std::shared_ptr<WatchedChild> watch_sh(const std::string& script, std::shared_ptr<Record> rec,
                                       std::chrono::milliseconds grace = 20s) {
  SpawnOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", script};
  WatchOptions w;
  w.line = [rec](OutputStream s, std::string_view l) {
    rec->add((s == OutputStream::Out ? "out:" : "err:") + std::string(l));
  };
  w.collected = [rec](const ChildEnd&) { rec->add("collected"); };
  w.ended = [rec](const ChildEnd& e) {
    rec->add("ended:" + (e.code ? std::to_string(*e.code) : "none") + (e.signal ? " signal " + std::to_string(*e.signal) : ""));
  };
  w.reader_grace = grace;
  return WatchedChild::start(spawn_process(o), std::move(w));
}

TEST(WatchedChild, EndComesOnceAfterEveryLineOfBothStreams) {
  auto rec = std::make_shared<Record>();
  auto child = watch_sh("echo one; echo two >&2; echo three; exit 3", rec);
  ASSERT_TRUE(child->wait_ended(60s));
  auto ev = rec->snapshot();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev.back(), "ended:3");
  // The streams race each other, but each keeps its order.
  EXPECT_LT(std::find(ev.begin(), ev.end(), "out:one"), std::find(ev.begin(), ev.end(), "out:three"));
  EXPECT_NE(std::find(ev.begin(), ev.end(), "err:two"), ev.end());
  EXPECT_NE(std::find(ev.begin(), ev.end(), "collected"), ev.end());
}

TEST(WatchedChild, AHelperHoldingTheOutputDelaysTheEndOnlyForTheGraceAndItsLinesAreDropped) {
  auto rec = std::make_shared<Record>();
  // The helper keeps stdout open well past the grace and writes only after the end.
  auto child = watch_sh("echo first; (sleep 2; echo late) & exit 0", rec, 200ms);
  ASSERT_TRUE(child->wait_ended(60s));
  std::this_thread::sleep_for(3s);
  auto ev = rec->snapshot();
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.back(), "ended:0");
  // Collecting the process races its readers; only the end waits for them.
  std::sort(ev.begin(), ev.end());
  EXPECT_EQ(ev, (std::vector<std::string>{"collected", "ended:0", "out:first"}));
}

TEST(WatchedChild, KillEndsTheTreeBeforeItReturnsAndAfterTheEndTouchesNothing) {
  auto rec = std::make_shared<Record>();
  // Helpers in the child's group and helpers in sessions of their own (found by parentage).
  auto child = watch_sh(
      "for i in 1 2 3 4 5 6; do sleep 60 & p=\"$p $!\"; setsid sleep 60 & p=\"$p $!\"; done; echo $p; wait", rec);
  {
    std::unique_lock lk(rec->mu);
    ASSERT_TRUE(rec->cv.wait_for(lk, 30s, [&] { return !rec->events.empty(); }));
  }
  std::istringstream line(rec->snapshot().front().substr(4));
  std::vector<std::string> helpers{std::istream_iterator<std::string>(line), std::istream_iterator<std::string>()};
  ASSERT_EQ(helpers.size(), 12u);
  child->kill_tree();
  // Checked at once: a kill only marks a process, and a caller that goes on (a new run in the
  // same folder) must not meet a helper that still holds its files.
  for (const auto& h : helpers) EXPECT_FALSE(testkit::process_running(std::stol(h))) << h;
  ASSERT_TRUE(child->wait_ended(60s));
  EXPECT_EQ(rec->snapshot().back(), "ended:none signal 9");
  // Collected: its id may now name another process, so a late kill is no kill at all.
  EXPECT_NO_THROW(child->kill_tree());
}

}  // namespace
}  // namespace quor::platform
