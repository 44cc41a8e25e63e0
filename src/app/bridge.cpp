/*
 * Routes a page's call to a registered command body and turns its outcome into one answer.
 * Dispatcher::invoke looks up the Command, builds a Ctx, and runs run_body either on the caller's
 * thread (Sync) or in a pool task. run_body binds arguments through Args, runs the body, and
 * converts any exception into a failed answer. Registry copies share one Shutdown block, so hooks
 * added through any copy run once at program end. answer_with connects a coroutine's result or
 * exception to a Done callback.
 */
#include "app/bridge.h"
#include "app/deferred.h"
#include "base/coro.h"
#include "base/failure.h"

#include "base/runtime.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace quor::app {

Args::Args(std::string command, Json* obj) : command_(std::move(command)), obj_(obj) {}

void Args::fail(const char* key, const std::string& detail) const {
  throw BindError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + detail);
}

// The call fails if the payload is bytes, is not an object, or lacks the key; fail never returns,
// so nothing follows the last call.
Json& Args::require(const char* key) {
  if (!obj_)
    fail(key, "command " + command_ + " expected a value for key " + key + " but the IPC call used a bytes payload");
  if (obj_->is_object()) {
    auto it = obj_->find(key);
    if (it != obj_->end()) return *it;
  }
  fail(key, "command " + command_ + " missing required key " + key);
}

// Unlike require, a payload that is not an object, an absent key, or an explicit null all yield
// nullptr rather than an error.
Json* Args::optional(const char* key) {
  if (!obj_)
    fail(key, "command " + command_ + " expected a value for key " + key + " but the IPC call used a bytes payload");
  if (!obj_->is_object()) return nullptr;
  auto it = obj_->find(key);
  if (it == obj_->end() || it->is_null()) return nullptr;
  return &*it;
}

void Registry::insert(Command c) {
  // Two modules claiming one name is a programming error that would otherwise leave one of
  // the bodies unreachable without a word: the program refuses to start instead.
  if (map_.count(c.name)) throw std::logic_error("command registered twice: " + c.name);
  // Each key is compared with the keys before it, so params "a", "b", "a" are refused when i is 2
  // and k is 0.
  for (size_t i = 0; i < c.params.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (c.params[k].key == c.params[i].key)
        throw std::logic_error("argument `" + c.params[i].key + "` declared twice by " + c.name);
  // The name is copied first so the map key is not read from a command that has already been
  // moved.
  auto key = c.name;
  map_.emplace(std::move(key), std::move(c));
}

const Command* Registry::find(std::string_view name) const {
  auto it = map_.find(std::string(name));
  return it == map_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [k, _] : map_) out.push_back(k);
  std::sort(out.begin(), out.end());
  return out;
}

// Held through a shared_ptr, so every copy of a Registry sees the same hooks list and the same
// `ran` flag.
struct Registry::Shutdown {
  std::mutex mu;
  std::vector<ShutdownHook> hooks;
  bool ran = false;
};

Registry::Registry() : shutdown_(std::make_shared<Shutdown>()) {}

void Registry::add_shutdown_hook(ShutdownHook hook) {
  std::lock_guard lk(shutdown_->mu);
  shutdown_->hooks.push_back(std::move(hook));
}

void Registry::run_shutdown_hooks() const {
  std::vector<ShutdownHook> hooks;
  {
    std::lock_guard lk(shutdown_->mu);
    // exchange both marks the hooks as run and reports an earlier run, so a second call returns
    // here even if hooks were added since.
    if (std::exchange(shutdown_->ran, true)) return;
    // The hooks run on a copy outside the lock, so a hook that calls add_shutdown_hook does not
    // block on the mutex.
    hooks = shutdown_->hooks;
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    ignore_failure("the program is ending either way; the other modules still get to stop their work", it->run);
}

std::string command_not_found_text(std::string_view name) { return "Command " + std::string(name) + " not found"; }

namespace {
// What a command that failed answers with. AppError::what() is its display text; studio
// commands throw their own plain text.
Json failure_answer(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return Json(std::string(x.what()));
  } catch (...) {
    return Json("internal error");
  }
}

void run_body(const Command& cmd, std::optional<Json>& args, Ctx& ctx, const Dispatcher::Reply& reply) {
  Json result;
  try {
    Args a(cmd.name, args ? &*args : nullptr);
    if (cmd.mode == Mode::Deferred) {
      // The body answers through `reply` when its work ends; only a failure to start answers here.
      cmd.deferred(a, ctx, reply);
      return;
    }
    result = cmd.body(a, ctx);
  } catch (...) {
    reply(false, failure_answer(std::current_exception()));
    return;
  }
  // This reply sits outside the try, so an exception thrown by reply itself is never caught and
  // answered a second time.
  reply(true, std::move(result));
}
}  // namespace

Dispatcher::Dispatcher(Registry registry, std::shared_ptr<AppState> state, std::shared_ptr<base::EventSink> events)
    : registry_(std::move(registry)), state_(std::move(state)), events_(std::move(events)) {}

bool Dispatcher::invoke(const std::string& name, std::optional<Json> args, std::shared_ptr<platform::Window> window,
                        Reply reply) {
  const Command* cmd = registry_.find(name);
  if (!cmd) return false;
  Ctx ctx{state_, events_, std::move(window), registry_.launch_hooks_ptr()};
  if (cmd->mode == Mode::Sync) {
    run_body(*cmd, args, ctx, reply);
  } else {
    // Binding happens inside the task so a large argument never stalls the window thread.
    base::spawn_task(
        [cmd, args = std::move(args), ctx, reply = std::move(reply)]() mutable { run_body(*cmd, args, ctx, reply); });
  }
  return true;
}

void answer_with(asio::awaitable<Json> work, Done done) {
  // A coroutine that throws answers false with the exception's text; otherwise its value is moved
  // into the answer.
  base::spawn_coroutine<Json>(std::move(work), [done = std::move(done)](const std::exception_ptr& e, Json value) {
    if (e)
      done(false, failure_answer(e));
    else
      done(true, std::move(value));
  });
}

}  // namespace quor::app
