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

// A command's arguments are declared once, as a record of their own: each field names its key
// (camelCase, as the pages send it) and its member, in the order the command binds them.
//
//   struct LaunchArgs {
//     std::string profile_id;
//     std::optional<uint32_t> ram_gb;  // an optional member is one the page may leave out
//     static constexpr auto fields() {
//       return std::make_tuple(field("profileId", &LaunchArgs::profile_id), field("ramGb", &LaunchArgs::ram_gb));
//     }
//   };
//   r.add("launch", Mode::Async, [](const LaunchArgs& a, Ctx& c) -> uint32_t { ... });
//
// The dispatcher binds the record before the body runs, and the front ends' table of arguments
// and answers is generated from the same record and the body's declared answer (commands_ts),
// so a key is written once and an answer cannot change without the pages' type check seeing it.
template <class A>
concept ArgRecord = requires {
  A::fields();
};

// A command that reads no arguments.
struct NoArgs {
  static constexpr auto fields() { return std::tuple<>(); }
};

// A record argument whose absent fields take the record's defaults ("Partial<R>" on the page).
template <class R>
struct Partial : R {};
}  // namespace quor::app

template <class R>
struct quor::JsonCodec<quor::app::Partial<R>> {
  static quor::app::Partial<R> read(const Json& v) {
    quor::app::Partial<R> out;
    static_cast<R&>(out) = read_record<R>(v);
    return out;
  }
};
template <class R>
struct quor::TsType<quor::app::Partial<R>> {
  using declares = R;
  static std::string name() { return "Partial<" + ts_record_name<R>() + ">"; }
};

namespace quor::app {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

// One argument as the front ends see it: its key, whether it may be left out, its type as
// they write it, and the declarations of the records that type names.
struct Param {
  std::string key;
  bool optional = false;
  std::string ts_type;
  void (*declare)(TsDeclarations&) = nullptr;
};
using Params = std::vector<Param>;

template <ArgRecord A>
Params params_of() {
  Params out;
  std::apply(
      [&](const auto&... f) {
        // Unused when the record has no fields (NoArgs): the fold below is then empty.
        [[maybe_unused]] auto one = [&](const auto& fd) {
          using M = std::remove_cvref_t<decltype(std::declval<A&>().*(fd.member))>;
          out.push_back({fd.key, is_optional_v<M>, TsType<M>::name(), &ts_declare<M>});
        };
        (one(f), ...);
      },
      A::fields());
  return out;
}

// Binds a command's argument record from the call's JSON object, field by field in declared
// order; the first key that fails decides the error ("invalid args `key` for command `name`:
// ..."). A required key that is absent is "missing required key"; an optional one absent or
// null is none. Texts are moved out of the call rather than copied: the studio's documents are
// tens of megabytes that would otherwise be held twice.
class Args {
 public:
  // obj == nullptr: the call used a bytes payload.
  Args(std::string command, Json* obj);

  template <ArgRecord A>
  A bind() {
    A out{};
    std::apply([&](const auto&... f) { (read(f.key, out.*(f.member)), ...); }, A::fields());
    return out;
  }

  [[noreturn]] void fail(const char* key, const std::string& detail) const;
  const std::string& command() const { return command_; }

 private:
  template <class M>
  static M take(Json& v) {
    if constexpr (std::is_same_v<M, std::string>) {
      if (v.is_string()) return std::move(v.get_ref<std::string&>());
    }
    return JsonCodec<M>::read(v);
  }
  template <class M>
  void read(const char* key, M& into) {
    try {
      if constexpr (is_optional_v<M>) {
        if (Json* v = optional(key)) into = take<typename M::value_type>(*v);
      } else {
        into = take<M>(require(key));
      }
    } catch (const JsonError& e) {
      fail(key, e.what());
    }
  }
  Json& require(const char* key);
  Json* optional(const char* key);
  std::string command_;
  Json* obj_;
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
// The value is the receiver's to keep: an answer may be megabytes (a mod list's icons), and one
// that is written out later need not be copied to be kept until then.
using Done = std::function<void(bool ok, Json&& value)>;
using DeferredBody = std::function<void(Args&, Ctx&, Done done)>;

// The answer a command declares: its type as the front ends write it ("Profile[]",
// "Account | null", "null") and the records that type names. The pages' table of answers is
// generated from these (commands_ts, records_ts), so a command cannot send another shape than
// the page reads.
struct Result {
  std::string ts_type;
  void (*declare)(TsDeclarations&) = nullptr;
};

template <class T>
Result result_of() {
  return {TsType<T>::name(), &ts_declare<T>};
}

// What a body declares: its argument record (its first parameter) and its answer (its return
// type), read from the body's own signature so neither is written twice.
template <class F>
struct BodyTraits : BodyTraits<decltype(&F::operator())> {};
template <class L, class R, class A>
struct BodyTraits<R (L::*)(A, Ctx&) const> {
  using args = std::remove_cvref_t<A>;
  using answer = R;
};
template <class L, class R, class A>
struct BodyTraits<R (L::*)(A, Ctx&)> : BodyTraits<R (L::*)(A, Ctx&) const> {};

// The JSON of a body's answer, written by the answer type's own codec (a record by its field
// list); a body that returns nothing answers null.
template <class R, class Run>
Json written_answer_of(Run&& run) {
  static_assert(!std::is_same_v<R, Json>, "a command declares the type of its answer, not bare JSON");
  if constexpr (std::is_void_v<R>) {
    run();
    return nullptr;
  } else {
    return JsonCodec<R>::write(run());
  }
}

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
  // declared twice. `body(const ArgsRecord&, Ctx&) -> Answer` (see ArgRecord above).
  template <class F>
  void add(std::string name, Mode mode, F body) {
    using A = typename BodyTraits<F>::args;
    using R = typename BodyTraits<F>::answer;
    insert(Command{std::move(name),
                   mode,
                   params_of<A>(),
                   [body = std::move(body)](Args& in, Ctx& c) -> Json {
                     A a = in.bind<A>();
                     return written_answer_of<R>([&]() -> R { return body(a, c); });
                   },
                   {},
                   result_of<R>()});
  }
  // A Deferred command: `start(const ArgsRecord&, Ctx&) -> asio::awaitable<Answer>` begins the
  // work, whose value answers the call (defined in app/deferred.h).
  template <class F>
  void add_deferred(std::string name, F start);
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
  using Reply = Done;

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
