#include "launch/game.h"

#include <chrono>
#include <limits>

#include "app/profiles.h"
#include "base/error.h"
#include "base/event_table.h"
#include "base/failure.h"
#include "base/runtime.h"
#include "launch/common.h"
#include "platform/process.h"
#include "platform/watched_child.h"
#include "util/text.h"

namespace quor::launch {

namespace fs = std::filesystem;

std::unique_ptr<platform::ChildProcess> spawn_game(const std::string& java, const std::vector<std::string>& args,
                                                   const fs::path& instance) {
  platform::SpawnOptions o;
  o.program = java;
  o.args = args;
  // A game started anywhere but in its instance folder would write its worlds and settings
  // there: a folder the system cannot start a program in is refused.
  o.cwd = platform::working_folder_form(instance);
  if (!o.cwd)
    throw AppError::other("Der Instanzordner ist zu lang für Windows (" + std::to_string(instance.native().size()) +
                          " Zeichen, höchstens " + std::to_string(platform::working_folder_limit().value_or(0)) +
                          ", auch in der kurzen 8.3-Form): " + path_text(instance));
  try {
    return platform::spawn_process(o);
  } catch (const platform::SpawnError& e) {
    if (e.not_found()) throw AppError::java_not_found();
    throw AppError::io(e.what());
  }
}

void register_game(app::RunningInstances& running, const std::string& profile_id, uint32_t pid) {
  std::lock_guard lk(running.mu);
  running.games[profile_id] = pid;
}

namespace {
// A line as the readers cut it (no line end in it); ill-formed UTF-8 is replaced rather than
// losing the line.
void forward_game_line(base::EventSink& events, std::string_view raw, base::OutputStream stream, uint32_t pid) {
  ignore_failure("a page that cannot take a log line must not stop the reader", [&] {
    base::emit<base::event::minecraft_log>(events, {util::utf8_lossy(raw), pid, stream});
  });
}
}  // namespace

void add_play_time(const std::string& profile_id, uint64_t seconds) {
  update_stored_profile(profile_id, [seconds](app::Profile& p) {
    p.play_seconds = seconds > std::numeric_limits<uint64_t>::max() - p.play_seconds ? std::numeric_limits<uint64_t>::max()
                                                                                     : p.play_seconds + seconds;
  });
}

namespace {
struct Left {
  bool none_left;
  bool stopped;
};

// Takes the ended game and its watcher out of the table, unless a later launch of the profile
// replaced them.
Left leave_running(app::RunningInstances& running, const std::string& profile_id, uint32_t pid) {
  std::lock_guard lk(running.mu);
  auto it = running.games.find(profile_id);
  if (it != running.games.end() && it->second == pid) running.games.erase(it);
  auto w = running.watchers.find(profile_id);
  if (w != running.watchers.end() && w->second->pid() == pid) running.watchers.erase(w);
  return {running.games.empty(), running.stopped.erase(pid) > 0};
}
}  // namespace

void watch_game(std::shared_ptr<platform::ChildProcess> child, std::shared_ptr<base::EventSink> events,
                const std::shared_ptr<app::RunningInstances>& running, const std::string& profile_id,
                std::vector<app::GameObserver> observers) {
  const uint32_t pid = child->pid();
  const auto start = std::chrono::steady_clock::now();
  platform::WatchOptions o;
  o.line = [events, pid](platform::OutputStream s, std::string_view line) {
    forward_game_line(*events, line,
                      s == platform::OutputStream::Out ? base::OutputStream::Stdout : base::OutputStream::Stderr, pid);
  };
  // Whatever the game prints, the core holds at most one bounded line per stream, and the
  // console shows progress redrawn with "\r" as the lines a terminal would show.
  o.line_rules.max_line = kMaxGameLineBytes;
  o.line_rules.cut_marker = kGameLineCutMarker;
  o.line_rules.carriage_return_ends_line = true;
  // A helper the game left behind may hold its output open for good: wait only briefly.
  o.reader_grace = std::chrono::seconds(2);
  o.start_thread = base::spawn_thread;
  o.ended = [events, running, profile_id, pid, start, observers = std::move(observers)](const platform::ChildEnd& end) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(end.at - start).count();
    const uint64_t seconds = elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0;
    const Left left = leave_running(*running, profile_id, pid);
    if (left.none_left)
      base::spawn_thread([observers] {
        for (const auto& o : observers)
          if (o.last_game_ended) ignore_failure("an observer never holds up a game's exit", o.last_game_ended);
      });
    add_play_time(profile_id, seconds);
    ignore_failure("the exit is recorded even when no page takes the event", [&] {
      base::emit<base::event::minecraft_exit>(*events, {end.code, pid, seconds, left.stopped});
    });
  };
  // Held while the watcher starts: the end waits for the lock, so the entry is in place
  // before it can be taken out.
  std::lock_guard lk(running->mu);
  running->watchers[profile_id] = platform::WatchedChild::start(std::move(child), std::move(o));
}

bool is_running(app::AppState& st, const std::string& profile_id) {
  std::lock_guard lk(st.running->mu);
  return st.running->games.count(profile_id) > 0;
}

std::vector<std::string> list_running(app::AppState& st) {
  std::lock_guard lk(st.running->mu);
  std::vector<std::string> out;
  for (auto& [id, pid] : st.running->games) out.push_back(id);
  return out;
}

void kill_instance(app::AppState& st, const std::string& profile_id) {
  uint32_t pid = 0;
  std::shared_ptr<platform::WatchedChild> watcher;
  // Without a watcher yet (the launch is between starting the game and watching it), nothing
  // can collect the game, so its id is its own while this lock is held: the kill holds it.
  std::unique_lock lk(st.running->mu);
  auto it = st.running->games.find(profile_id);
  if (it == st.running->games.end()) throw AppError::not_found("Keine laufende Instanz");
  pid = it->second;
  // Marked before the kill: the watcher may report the exit before this call goes on. Under
  // the same lock as the look-up, so a game whose watcher already ran is never marked.
  st.running->stopped.insert(pid);
  if (auto w = st.running->watchers.find(profile_id); w != st.running->watchers.end() && w->second->pid() == pid) {
    watcher = w->second;
    lk.unlock();
  }
  try {
    // Through the watcher: once it has collected the game, the id may name a stranger, and
    // the game has ended anyway.
    if (watcher)
      watcher->kill_tree();
    else
      platform::kill_process_tree(pid);
  } catch (const std::system_error& e) {
    if (!lk.owns_lock()) lk.lock();
    st.running->stopped.erase(pid);
    throw AppError::io(e.code());
  }
  if (!lk.owns_lock()) lk.lock();
  auto now = st.running->games.find(profile_id);
  if (now != st.running->games.end() && now->second == pid) st.running->games.erase(now);
}

}  // namespace quor::launch
