#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/launch_hooks.h"
#include "app/state.h"
#include "base/events.h"
#include "base/json.h"
#include "base/record_ts.h"
#include "platform/window.h"

namespace quor::app {

// An argument that could not be bound; what() is the complete answer text.
class BindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument a command reads: its key, how it is read (the Args method of that name), and
// its type as the front ends write it. Each command declares its arguments once, when it is
// registered; the front ends' table of arguments is generated from these declarations
// (commands_ts) and its body can read no other.
struct Param {
  enum class Kind { Text, Flag, OptU32, OptText, Texts, OptTexts, Record };
  std::string key;
  Kind kind = Kind::Text;
  std::string ts_type;                         // "string", "number | null", "Partial<Profile>", ...
  std::string record_name;                     // the record type a Record argument names ("Profile"), else empty
  void (*declare)(TsDeclarations&) = nullptr;  // a Record argument's declarations for the pages
  bool optional() const { return kind == Kind::OptU32 || kind == Kind::OptText || kind == Kind::OptTexts; }
};
using Params = std::vector<Param>;

namespace arg {
inline Param text(const char* key) { return {key, Param::Kind::Text, "string", {}}; }
inline Param flag(const char* key) { return {key, Param::Kind::Flag, "boolean", {}}; }
inline Param opt_u32(const char* key) { return {key, Param::Kind::OptU32, "number | null", {}}; }
inline Param opt_text(const char* key) { return {key, Param::Kind::OptText, "string | null", {}}; }
inline Param texts(const char* key) { return {key, Param::Kind::Texts, "string[]", {}}; }
inline Param opt_texts(const char* key) { return {key, Param::Kind::OptTexts, "string[] | null", {}}; }
// A whole record, read by the record's own reader.
template <class R>
Param record(const char* key) {
  return {key, Param::Kind::Record, ts_record_name<R>(), ts_record_name<R>(), &ts_declare<R>};
}
// A record whose absent fields take their defaults.
template <class R>
Param partial_record(const char* key) {
  return {key, Param::Kind::Record, "Partial<" + ts_record_name<R>() + ">", ts_record_name<R>(), &ts_declare<R>};
}
}  // namespace arg

// Reads a command's arguments by key, in the order the command binds them; the first key
// that fails decides the error ("invalid args `key` for command `name`: ..."). Reading an
// argument the command does not declare (or as another kind) is a programming error
// (std::logic_error).
class Args {
 public:
  // obj == nullptr: the call used a bytes payload. `params` are the command's declarations.
  Args(std::string command, Json* obj, const Params* params = nullptr);

  std::string text(const char* key);
  // A text argument moved out of the call instead of copied: for the studio's documents, tens
  // of megabytes that would otherwise be held twice. The key reads as empty afterwards.
  std::string take_text(const char* key);
  bool boolean(const char* key);
  std::optional<uint32_t> opt_u32(const char* key);
  std::optional<std::string> opt_text(const char* key);
  std::optional<std::string> take_opt_text(const char* key);  // moved out, as take_text
  std::vector<std::string> texts(const char* key);
  std::optional<std::vector<std::string>> opt_texts(const char* key);

  // A record argument read by the record's own reader (which throws JsonError).
  template <class F>
  auto record(const char* key, F&& read) -> decltype(read(std::declval<const Json&>())) {
    declared(key, Param::Kind::Record);
    const Json& v = require(key);
    try {
      return read(v);
    } catch (const JsonError& e) {
      fail(key, e.what());
    }
  }

  [[noreturn]] void fail(const char* key, const std::string& detail) const;
  const std::string& command() const { return command_; }

 private:
  void declared(const char* key, Param::Kind kind) const;
  Json& require(const char* key);
  Json* optional(const char* key);
  std::string command_;
  Json* obj_;
  const Params* params_;
};

// What a command body receives besides its arguments: the shared state, the event sink
// (kept by threads that outlive the command; events go out through base::emit of
// base/event_table.h), the calling window (null when headless) and
// the launch hooks every module registered (never null when run by the dispatcher).
struct Ctx {
  std::shared_ptr<AppState> state;
  std::shared_ptr<base::EventSink> events;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<const LaunchHooks> hooks = std::make_shared<LaunchHooks>();
};

// Sync bodies answer on the caller's thread, Async ones from a pool task. A Deferred body
// starts its work from a pool task and answers later through `done` (once, from any thread):
// commands that wait on timers use it so that no thread is held while they wait.
enum class Mode { Sync, Async, Deferred };
using Body = std::function<Json(Args&, Ctx&)>;
using Done = std::function<void(bool ok, const Json& value)>;
using DeferredBody = std::function<void(Args&, Ctx&, Done done)>;

// The answer a command declares: its type as the front ends write it ("Profile[]",
// "Account | null") and the records that type names. The pages' table of answers is generated
// from these (commands_ts, records_ts), so a command that declares its answer cannot send
// another shape than the page reads.
struct Result {
  std::string ts_type;                         // empty: the answer is not declared
  void (*declare)(TsDeclarations&) = nullptr;  // the records and unions ts_type names
};

template <class T>
Result result_of() {
  return {TsType<T>::name(), &ts_declare<T>};
}

// A body that answers a T, written by T's own codec (a record by its field list):
//   r.add("get_config", Mode::Sync, {}, answers<AppConfig>([](Args&, Ctx&) { return load_config(); }));
// The body must return exactly T, so its answer cannot drift from the declaration.
template <class T>
struct Answers {
  Body body;
};
template <class T, class F>
Answers<T> answers(F f) {
  static_assert(std::is_same_v<std::invoke_result_t<F&, Args&, Ctx&>, T>, "the body must return the declared answer");
  return {[f = std::move(f)](Args& a, Ctx& c) -> Json { return JsonCodec<T>::write(f(a, c)); }};
}
// The same for a Deferred body (app/deferred.h's answers_later makes one).
template <class T>
struct AnswersLater {
  DeferredBody body;
};

struct Command {
  std::string name;
  Mode mode;
  Params params;
  Body body;
  DeferredBody deferred;  // set for Mode::Deferred instead of body
  Result result;          // what the answer is, when the command declares it
};

// What a module ends when the program ends (the window closed, the headless tool's command
// answered): whatever it started that must not outlive the launcher. What is not stopped
// here runs on by design (games, the assistant's tool).
struct ShutdownHook {
  std::string name;
  std::function<void()> run;
};

// The commands, launch hooks and shutdown hooks of every module. A module fills them in its
// register_commands(Registry&); copies of a registry share one set of hooks.
class Registry {
 public:
  Registry();
  // A name that is already registered is refused (std::logic_error), and so is an argument
  // declared twice.
  void add(std::string name, Mode mode, Params params, Body body);
  void add_deferred(std::string name, Params params, DeferredBody body);
  // A command that declares its answer.
  template <class T>
  void add(std::string name, Mode mode, Params params, Answers<T> body) {
    insert(Command{std::move(name), mode, std::move(params), std::move(body.body), {}, result_of<T>()});
  }
  template <class T>
  void add_deferred(std::string name, Params params, AnswersLater<T> body) {
    insert(Command{std::move(name), Mode::Deferred, std::move(params), {}, std::move(body.body), result_of<T>()});
  }
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;  // in byte order

  LaunchHooks& launch_hooks() { return *hooks_; }
  std::shared_ptr<const LaunchHooks> launch_hooks_ptr() const { return hooks_; }

  void add_shutdown_hook(ShutdownHook hook);
  // Runs every shutdown hook once, the last registered first (a module is stopped before the
  // ones it builds on); later calls do nothing. A hook that fails is passed over and the
  // others still run.
  void run_shutdown_hooks() const;

 private:
  struct Shutdown;
  void insert(Command c);  // throws std::logic_error for a name already registered
  std::unordered_map<std::string, Command> map_;
  std::shared_ptr<LaunchHooks> hooks_ = std::make_shared<LaunchHooks>();
  std::shared_ptr<Shutdown> shutdown_;
};

// Fills the registry with the commands and hooks of every module (defined in quor_core,
// so only the two programs and tests call it).
void register_all_commands(Registry& r);
Registry all_commands();

// "Command NAME not found": what the shell answers for a name the dispatcher did not take.
std::string command_not_found_text(std::string_view name);

class Dispatcher {
 public:
  using Reply = std::function<void(bool ok, const Json& value)>;

  Dispatcher(Registry registry, std::shared_ptr<AppState> state, std::shared_ptr<base::EventSink> events);

  // Returns false for an unknown name, without answering. Sync commands answer before
  // returning; async ones answer from their task. `args` null means a bytes payload.
  bool invoke(const std::string& name, std::optional<Json> args, std::shared_ptr<platform::Window> window, Reply reply);

  const Registry& registry() const { return registry_; }
  std::shared_ptr<AppState> state() const { return state_; }

 private:
  Registry registry_;
  std::shared_ptr<AppState> state_;
  std::shared_ptr<base::EventSink> events_;
};

}  // namespace quor::app
