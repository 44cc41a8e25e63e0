#include "platform/watched_child.h"

#include <algorithm>
#include <string>
#include <thread>

namespace quor::platform {

namespace {

// Cuts the bytes of a stream into lines by the rules, holding at most one line's bound.
class LineSplitter {
 public:
  LineSplitter(const LineRules& rules, const std::function<void(std::string_view)>& line) : rules_(rules), line_(line) {}

  void feed(std::string_view chunk) {
    const bool cr = rules_.carriage_return_ends_line;
    size_t start = 0;
    while (start < chunk.size()) {
      const size_t end = cr ? chunk.find_first_of("\r\n", start) : chunk.find('\n', start);
      if (end == std::string_view::npos) {
        after_cr_ = false;
        take(chunk.substr(start));
        return;
      }
      const std::string_view part = chunk.substr(start, end - start);
      start = end + 1;
      if (!part.empty()) after_cr_ = false;
      if (chunk[end] == '\n') {
        // The line feed of "\r\n" after a line that already ended at its "\r".
        if (after_cr_ && part.empty()) {
          after_cr_ = false;
          continue;
        }
        complete(part);
        continue;
      }
      // A carriage return on a line that is still empty redraws nothing: no line ends.
      if (part.empty() && pending_.empty() && !dropping_) continue;
      complete(part);
      after_cr_ = true;
    }
  }

  // The last line, when the stream ended without its line end.
  void finish() {
    if (!pending_.empty()) deliver(pending_);
  }

 private:
  void deliver(std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    line_(l);
  }

  // Adds a part of the current line, keeping the bound.
  void take(std::string_view part) {
    if (dropping_ || part.empty()) return;
    const size_t max = rules_.max_line;
    if (max == 0) {
      pending_.append(part);
      return;
    }
    if (!rules_.cut_marker.empty()) {
      // One byte past the bound shows whether the cut splits a character.
      pending_.append(part.substr(0, max + 1 - std::min(pending_.size(), max + 1)));
      if (pending_.size() <= max) return;
      size_t keep = max;
      while (keep > 0 && (static_cast<unsigned char>(pending_[keep]) & 0xC0) == 0x80) --keep;
      pending_.resize(keep);
      pending_ += rules_.cut_marker;
      line_(pending_);
      pending_.clear();
      dropping_ = true;
      return;
    }
    pending_.append(part);
    size_t at = 0;
    for (; pending_.size() - at > max; at += max) deliver(std::string_view(pending_).substr(at, max));
    pending_.erase(0, at);
  }

  // The last part of a line, up to its line end. A whole line within one read goes out as it
  // was read, without a copy.
  void complete(std::string_view part) {
    if (pending_.empty() && !dropping_ && (rules_.max_line == 0 || part.size() <= rules_.max_line)) {
      deliver(part);
      return;
    }
    take(part);
    end_line();
  }

  void end_line() {
    if (!dropping_) deliver(pending_);
    pending_.clear();
    dropping_ = false;
  }

  const LineRules& rules_;
  const std::function<void(std::string_view)>& line_;
  std::string pending_;    // the current line so far, at most max_line + 1 bytes when bound
  bool dropping_ = false;  // the current line was delivered cut; its rest goes unread
  bool after_cr_ = false;  // the last line ended at a carriage return, and nothing but more followed
};

}  // namespace

void read_lines(PipeReader& pipe, const std::function<void(std::string_view)>& line, const LineRules& rules) {
  LineSplitter lines(rules, line);
  char buf[65536];
  for (;;) {
    size_t n = 0;
    try {
      n = pipe.read(buf, sizeof buf);
    } catch (const std::system_error&) {
      break;  // a broken pipe ends the stream like its end
    }
    if (n == 0) break;
    lines.feed(std::string_view(buf, n));
  }
  lines.finish();
}

void read_lines(PipeReader& pipe, const std::function<void(std::string_view)>& line, size_t max_line) {
  LineRules rules;
  rules.max_line = max_line;
  read_lines(pipe, line, rules);
}

WatchedChild::WatchedChild(Private, std::shared_ptr<ChildProcess> child, WatchOptions opts)
    : pid_(child->pid()), child_(std::move(child)), opts_(std::move(opts)) {}

std::shared_ptr<WatchedChild> WatchedChild::start(std::shared_ptr<ChildProcess> child, WatchOptions opts) {
  if (!opts.start_thread) opts.start_thread = [](std::function<void()> fn) { std::thread(std::move(fn)).detach(); };
  auto w = std::make_shared<WatchedChild>(Private(), std::move(child), std::move(opts));
  std::shared_ptr<PipeReader> out = w->child_->take_stdout();
  std::shared_ptr<PipeReader> err = w->child_->take_stderr();
  w->readers_open_ = (out ? 1 : 0) + (err ? 1 : 0);
  if (out) w->opts_.start_thread([w, out] { w->read(OutputStream::Out, *out); });
  if (err) w->opts_.start_thread([w, err] { w->read(OutputStream::Err, *err); });
  w->opts_.start_thread([w] { w->watch(); });
  return w;
}

void WatchedChild::read(OutputStream stream, PipeReader& pipe) {
  read_lines(
      pipe,
      [&](std::string_view l) {
        std::lock_guard lk(lines_mu_);
        if (finished_) return;  // past the grace: the end is already reported
        if (opts_.line) opts_.line(stream, l);
      },
      opts_.line_rules);
  std::lock_guard lk(lines_mu_);
  --readers_open_;
  cv_.notify_all();
}

void WatchedChild::watch() {
  ChildEnd end;
  // The end is awaited without collecting the child, so a kill racing with it still names
  // this child; only once `collected_` is set (under the kill's lock) is it collected.
  end.wait_error = child_->wait_ended();
  end.at = std::chrono::steady_clock::now();
  {
    std::lock_guard lk(mu_);
    collected_ = true;
  }
  if (!end.wait_error) {
    end.code = child_->wait();
    end.signal = child_->end_signal();
  }
  if (opts_.collected) opts_.collected(end);
  std::unique_lock lk(lines_mu_);
  cv_.wait_for(lk, opts_.reader_grace, [&] { return readers_open_ <= 0; });
  if (opts_.ended) opts_.ended(end);
  finished_ = true;
  cv_.notify_all();
}

void WatchedChild::kill_tree() {
  std::lock_guard lk(mu_);
  if (!collected_) kill_process_tree(pid_);
}

bool WatchedChild::wait_ended(std::chrono::milliseconds limit) {
  std::unique_lock lk(lines_mu_);
  return cv_.wait_for(lk, limit, [&] { return finished_; });
}

}  // namespace quor::platform
