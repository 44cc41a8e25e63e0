#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/process.h"

// A started child whose output is read line by line and whose end is reported once, after
// its last lines: the game, the assistant's tool and the studio's development client all run
// this way. Everything here is portable; the OS parts are those of process.h.
namespace quor::platform {

// How a stream is cut into lines.
struct LineRules {
  // The longest line held, in bytes (0: no bound). A longer line arrives in pieces of this
  // many bytes, or cut (see cut_marker), so output without line ends never grows memory
  // without bound.
  size_t max_line = 0;
  // When not empty, a longer line arrives once instead of in pieces: its first max_line
  // bytes (ending before a UTF-8 character the cut would split) followed by this marker; the
  // rest of the line is read and dropped up to its end, and the next line arrives whole.
  std::string cut_marker;
  // A carriage return ends a line too, as a console shows it (progress output redraws its
  // line with one): "a\rb" is two lines, and a run of them before a line feed ("\r\n",
  // "\r\r\n") is one line end.
  bool carriage_return_ends_line = false;
};

// Calls `line` for every line of the stream: split at line feeds, a carriage return before
// the line feed removed too, a last line without a line feed included. The bytes arrive as
// read (no check of their encoding). `rules` bound the lines and may end them at carriage
// returns. Returns at the end of the stream or on a read error (which ends it like its end).
void read_lines(PipeReader& pipe, const std::function<void(std::string_view)>& line, const LineRules& rules);
// The same with only a bound: a longer line arrives in pieces of `max_line` bytes.
void read_lines(PipeReader& pipe, const std::function<void(std::string_view)>& line, size_t max_line = 0);

enum class OutputStream { Out, Err };

// How a watched child ended.
struct ChildEnd {
  std::optional<int32_t> code;               // none when it ended by a signal or waiting failed
  std::optional<int> signal;                 // the signal that ended it, where the OS has them
  std::error_code wait_error;                // set when waiting for the child failed
  std::chrono::steady_clock::time_point at;  // when its end was seen
};

struct WatchOptions {
  // Every line of either stream, from the readers' threads, one call at a time.
  std::function<void(OutputStream, std::string_view)> line;
  // Once the child has ended and been collected, before its last lines are awaited.
  std::function<void(const ChildEnd&)> collected;
  // Once, after both readers reached the end of their stream or `reader_grace` passed
  // (a helper the child left behind may hold its output open for good). No line is
  // delivered after it: later ones are dropped.
  std::function<void(const ChildEnd&)> ended;
  std::chrono::milliseconds reader_grace{std::chrono::seconds(5)};
  LineRules line_rules;  // see read_lines
  // Starts the readers and the watcher; a detached thread each when not set.
  std::function<void(std::function<void()>)> start_thread;
};

class WatchedChild {
 public:
  // Takes both pipes of the started child (a stream that is not piped gets no reader) and
  // starts its readers and its exit watcher.
  static std::shared_ptr<WatchedChild> start(std::shared_ptr<ChildProcess> child, WatchOptions opts);

  uint32_t pid() const { return pid_; }

  // Ends the child's whole process tree, unless it has already been collected: from then on
  // its id may name another process. Throws std::system_error when the kill cannot be
  // carried out.
  void kill_tree();

  // Waits until `ended` has returned, at most `limit`. True when it has.
  bool wait_ended(std::chrono::milliseconds limit);

  // Construction goes through start().
  struct Private {
    explicit Private() = default;
  };
  WatchedChild(Private, std::shared_ptr<ChildProcess> child, WatchOptions opts);

 private:
  void read(OutputStream stream, PipeReader& pipe);
  void watch();

  const uint32_t pid_;
  const std::shared_ptr<ChildProcess> child_;
  const WatchOptions opts_;
  std::mutex mu_;  // `collected_`: a kill holding it never targets a reaped id
  bool collected_ = false;
  std::mutex lines_mu_;  // one line at a time; `readers_open_`, `finished_`
  std::condition_variable cv_;
  int readers_open_ = 0;
  bool finished_ = false;
};

}  // namespace quor::platform
