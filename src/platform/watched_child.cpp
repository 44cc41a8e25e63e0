#include "platform/watched_child.h"

#include <string>
#include <thread>

namespace quor::platform {

void read_lines(PipeReader& pipe, const std::function<void(std::string_view)>& line, size_t max_line) {
  auto deliver = [&](std::string_view l) {
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    line(l);
  };
  std::string pending;
  // A piece cut inside a multi-byte character is the reader's to repair; a stream this long
  // without line feeds is not text anyone follows line by line anyway.
  auto deliver_pieces = [&] {
    while (max_line > 0 && pending.size() > max_line) {
      deliver(std::string_view(pending).substr(0, max_line));
      pending.erase(0, max_line);
    }
  };
  char buf[65536];
  for (;;) {
    size_t n = 0;
    try {
      n = pipe.read(buf, sizeof buf);
    } catch (const std::system_error&) {
      break;  // a broken pipe ends the stream like its end
    }
    if (n == 0) break;
    std::string_view chunk(buf, n);
    size_t start = 0;
    for (size_t nl; (nl = chunk.find('\n', start)) != std::string_view::npos; start = nl + 1) {
      std::string_view part = chunk.substr(start, nl - start);
      if (pending.empty() && (max_line == 0 || part.size() <= max_line)) {
        deliver(part);
        continue;
      }
      pending.append(part);
      deliver_pieces();
      deliver(pending);
      pending.clear();
    }
    pending.append(chunk.substr(start));
    deliver_pieces();
  }
  if (!pending.empty()) deliver(pending);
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
      opts_.max_line);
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
