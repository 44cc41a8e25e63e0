/*
 * Tests the dispatcher that turns a page's command name and JSON arguments into a call on a typed
 * argument record and hands back one reply. A test registry, shaped like the real table and
 * extended by register_commands, feeds a Dispatcher. The call helper invokes one command and
 * blocks until the reply callback has run. The cases check exact name matching, the exact text of
 * binding failures, large documents, optional and extra keys, how body errors are shown, the
 * parameter table built from each record, duplicate names, and deferred coroutine commands that
 * wait on timers without holding a thread.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "app/bridge.h"
#include "app/commands.h"
#include "app/deferred.h"
#include "base/coro.h"
#include "base/error.h"
#include "base/runtime.h"

#include <chrono>

using namespace quor;
using namespace quor::app;
using namespace quor::base;

namespace {

// One required text bound from "profileId"; fields() pairs each page key with a member, and that
// tuple's order is the binding order.
struct ProfileArgs {
  std::string profile_id;
  static constexpr auto fields() { return std::make_tuple(field("profileId", &ProfileArgs::profile_id)); }
};
// Keys are bound profileId, filename, enabled in this order, so when several fail the profileId
// error is the one reported.
struct SwitchArgs {
  std::string profile_id, filename;
  bool enabled = false;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &SwitchArgs::profile_id), field("filename", &SwitchArgs::filename),
                           field("enabled", &SwitchArgs::enabled));
  }
};
// ramGb is optional: a missing key and a null both give an empty value, while 4.5 or -1 are
// refused as not being u32.
struct RunArgs {
  std::string project_path;
  std::optional<uint32_t> ram_gb;
  static constexpr auto fields() {
    return std::make_tuple(field("projectPath", &RunArgs::project_path), field("ramGb", &RunArgs::ram_gb));
  }
};
// Every element must be a string; one non-string element fails the whole "args" key.
struct ListArgs {
  std::vector<std::string> args;
  static constexpr auto fields() { return std::make_tuple(field("args", &ListArgs::args)); }
};
struct DocArgs {
  std::string project_json;
  static constexpr auto fields() { return std::make_tuple(field("projectJson", &DocArgs::project_json)); }
};
// Optional text: without "projectData" the body answers null.
struct OptDocArgs {
  std::optional<std::string> project_data;
  static constexpr auto fields() { return std::make_tuple(field("projectData", &OptDocArgs::project_data)); }
};

// A registry shaped like the real command table: the binding rules are what is under test.
Registry test_registry() {
  // Commands added here must not share a name with register_commands, because a second
  // registration of a name throws std::logic_error.
  Registry r;
  r.add("launch", Mode::Async, [](const ProfileArgs& a, Ctx&) -> std::string { return a.profile_id; });
  r.add("set_mod_enabled", Mode::Sync, [](const SwitchArgs& a, Ctx&) -> bool { return a.enabled; });
  r.add("launch_minecraft", Mode::Async, [](const RunArgs& a, Ctx&) -> std::optional<uint32_t> { return a.ram_gb; });
  r.add("execute_gradle_command", Mode::Async, [](const ListArgs& a, Ctx&) -> std::vector<std::string> { return a.args; });
  // The studio's documents are moved out of the call rather than copied.
  r.add("save_project_dialog", Mode::Async, [](DocArgs& a, Ctx&) -> std::string { return std::move(a.project_json); });
  r.add("export_project_as_jar", Mode::Async,
        [](OptDocArgs& a, Ctx&) -> std::optional<std::string> { return std::move(a.project_data); });
  // Adds the real command table, so the delete_profile and save_profile cases run against their
  // real argument records.
  register_commands(r);
  return r;
}

// handled is what invoke returns; ok and value come from the reply callback.
struct Answer {
  bool handled = false;
  bool ok = false;
  Json value;
};

// Blocks until the reply arrives, because a body may answer from another thread after invoke has
// returned.
Answer call(Dispatcher& d, const std::string& name, std::optional<Json> args) {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  Answer a;
  // The reply lambda captures locals by reference; they stay valid because call does not return
  // before done is set.
  a.handled = d.invoke(name, std::move(args), nullptr, [&](bool ok, const Json& v) {
    std::lock_guard lk(mu);
    a.ok = ok;
    a.value = v;
    done = true;
    cv.notify_all();
  });
  // An unknown name is answered false by invoke and its reply never runs, so waiting would never
  // end.
  if (a.handled) {
    std::unique_lock lk(mu);
    cv.wait(lk, [&] { return done; });
  }
  return a;
}

}  // namespace

TEST(Bridge, UnknownNamesAreNotHandled) {
  Dispatcher d(test_registry(), std::make_shared<AppState>(), std::make_shared<NullSink>());
  // Case, a trailing space, the empty name, a prefix and a longer name are each not found: names
  // match only exactly.
  for (const char* name : {"Launch", "launch ", "", "launc", "get_config2"}) {
    auto a = call(d, name, Json::object());
    EXPECT_FALSE(a.handled) << name;
  }
  // The text a caller reports for an unknown command name.
  EXPECT_EQ(command_not_found_text("Launch"), "Command Launch not found");
}

TEST(Bridge, BindingFailuresGiveTheExactText) {
  Dispatcher d(test_registry(), std::make_shared<AppState>(), std::make_shared<NullSink>());
  struct Case {
    const char* cmd;
    std::optional<Json> args;
    std::string want;
  };
  // Each text reads "invalid args `<key>` for command `<name>`: " followed by the decoder's
  // reason; a missing argument object is described as a bytes payload.
  const Case cases[] = {
      {"launch", Json::object(),
       "invalid args `profileId` for command `launch`: command launch missing required key profileId"},
      {"launch", Json{{"profileId", nullptr}},
       "invalid args `profileId` for command `launch`: invalid type: null, expected a string"},
      {"launch", Json{{"profileId", 5}},
       "invalid args `profileId` for command `launch`: invalid type: integer `5`, expected a string"},
      {"launch", std::nullopt,
       "invalid args `profileId` for command `launch`: command launch expected a value for key profileId but the "
       "IPC call used a bytes payload"},
      {"set_mod_enabled", Json{{"profileId", "p"}, {"filename", "a.jar"}, {"enabled", "true"}},
       "invalid args `enabled` for command `set_mod_enabled`: invalid type: string \"true\", expected a boolean"},
      // The first key that fails decides, in binding order.
      {"set_mod_enabled", Json{{"enabled", 1}},
       "invalid args `profileId` for command `set_mod_enabled`: command set_mod_enabled missing required key "
       "profileId"},
      {"launch_minecraft", Json{{"projectPath", "/p"}, {"ramGb", 4.5}},
       "invalid args `ramGb` for command `launch_minecraft`: invalid type: floating point `4.5`, expected u32"},
      {"launch_minecraft", Json{{"projectPath", "/p"}, {"ramGb", -1}},
       "invalid args `ramGb` for command `launch_minecraft`: invalid value: integer `-1`, expected u32"},
      {"execute_gradle_command", Json{{"args", Json::array({"a", 1})}},
       "invalid args `args` for command `execute_gradle_command`: invalid type: integer `1`, expected a string"},
      {"delete_profile", Json{{"profileId", "x"}},
       "invalid args `id` for command `delete_profile`: command delete_profile missing required key id"},
      {"save_project_dialog", Json::object(),
       "invalid args `projectJson` for command `save_project_dialog`: command save_project_dialog missing required key "
       "projectJson"},
      {"save_project_dialog", Json{{"projectJson", Json::object()}},
       "invalid args `projectJson` for command `save_project_dialog`: invalid type: map, expected a string"},
      {"export_project_as_jar", Json{{"projectData", 5}},
       "invalid args `projectData` for command `export_project_as_jar`: invalid type: integer `5`, expected a string"},
      {"save_profile", Json{{"profile", {{"loader", "Fabric"}}}},
       "invalid args `profile` for command `save_profile`: unknown variant `Fabric`, expected one of `vanilla`, "
       "`fabric`, `forge`, `neoforge`, `quilt`"},
  };
  // Each failing binding is still handled and answered not-ok, and its answer is the error text as
  // a JSON string.
  for (const auto& c : cases) {
    auto a = call(d, c.cmd, c.args);
    ASSERT_TRUE(a.handled) << c.cmd;
    EXPECT_FALSE(a.ok) << c.cmd;
    EXPECT_EQ(a.value, Json(c.want)) << c.cmd;
  }
}

// A document of several megabytes, escapes and non-ASCII included, reaches the body whole
// whether it is a required or an optional text.
TEST(Bridge, LargeDocumentsArriveWhole) {
  Dispatcher d(test_registry(), std::make_shared<AppState>(), std::make_shared<NullSink>());
  std::string doc;
  while (doc.size() < (size_t{5} << 20)) doc += R"({"name":"Grüner Block \"ß\" – 方块"},)";
  // Passes through to_compact and parse_strict so the escaped quotes and non-ASCII text take the
  // same serialisation as a real call; the loop stops past 5 << 20 = 5,242,880 bytes.
  const Json args = parse_strict(to_compact(Json{{"projectJson", doc}, {"projectData", doc}}));
  auto saved = call(d, "save_project_dialog", args);
  ASSERT_TRUE(saved.ok);
  EXPECT_TRUE(saved.value == Json(doc));
  auto exported = call(d, "export_project_as_jar", args);
  ASSERT_TRUE(exported.ok);
  EXPECT_TRUE(exported.value == Json(doc));
  // Without projectData the optional text is empty and the answer is null.
  EXPECT_EQ(call(d, "export_project_as_jar", Json::object()).value, Json(nullptr));
}

TEST(Bridge, OptionalNumberAndExtraKeys) {
  Dispatcher d(test_registry(), std::make_shared<AppState>(), std::make_shared<NullSink>());
  // Missing ramGb and an explicit null both bind to empty; an unknown key such as "provider" is
  // ignored and 6 comes back.
  EXPECT_EQ(call(d, "launch_minecraft", Json{{"projectPath", "/p"}}).value, Json(nullptr));
  EXPECT_EQ(call(d, "launch_minecraft", Json{{"projectPath", "/p"}, {"ramGb", nullptr}}).value, Json(nullptr));
  EXPECT_EQ(call(d, "launch_minecraft", Json{{"projectPath", "/p"}, {"ramGb", 6}, {"provider", "x"}}).value, Json(6));
  auto ok = call(d, "launch", Json{{"profileId", "abc"}, {"unused", true}});
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, Json("abc"));
}

TEST(Bridge, BodyErrorsAreTheirDisplayText) {
  Registry r;
  // An AppError answers with display(), here with the "Nicht gefunden: " prefix; a plain
  // std::runtime_error answers with its what() text.
  r.add("kill_instance", Mode::Sync, [](NoArgs, Ctx&) { throw AppError::not_found("Keine laufende Instanz"); });
  r.add("studio", Mode::Async, [](NoArgs, Ctx&) { throw std::runtime_error("Kein AI-Prozess aktiv"); });
  Dispatcher d(std::move(r), std::make_shared<AppState>(), std::make_shared<NullSink>());
  EXPECT_EQ(call(d, "kill_instance", Json::object()).value, Json("Nicht gefunden: Keine laufende Instanz"));
  EXPECT_EQ(call(d, "studio", Json::object()).value, Json("Kein AI-Prozess aktiv"));
}

// What the pages' table is written from: each key of the argument record once, in binding
// order, optional exactly where the member is, and the body's own answer type.
TEST(Bridge, TheTableIsTheArgumentRecordAndTheBodysAnswer) {
  // The parameter table is built at add time from the record's fields and the body's return type.
  Registry r;
  r.add("launch_minecraft", Mode::Async, [](const RunArgs&, Ctx&) -> std::vector<std::string> { return {}; });
  r.add("kill_instance", Mode::Sync, [](const ProfileArgs&, Ctx&) {});
  const Command& run = *r.find("launch_minecraft");
  ASSERT_EQ(run.params.size(), 2u);
  EXPECT_EQ(run.params[0].key, "projectPath");
  EXPECT_FALSE(run.params[0].optional);
  EXPECT_EQ(run.params[0].ts_type, "string");
  EXPECT_EQ(run.params[1].key, "ramGb");
  EXPECT_TRUE(run.params[1].optional);
  // An optional u32 is typed "number | null"; a body returning nothing has the result type "null".
  EXPECT_EQ(run.params[1].ts_type, "number | null");
  EXPECT_EQ(run.result.ts_type, "string[]");
  EXPECT_EQ(r.find("kill_instance")->result.ts_type, "null");

  struct Twice {
    std::string a, b;
    static constexpr auto fields() { return std::make_tuple(field("profileId", &Twice::a), field("profileId", &Twice::b)); }
  };
  // A record naming one key twice is refused by add with std::logic_error.
  EXPECT_THROW(r.add("is_running", Mode::Sync, [](const Twice&, Ctx&) {}), std::logic_error);
}

TEST(Bridge, ANameRegisteredTwiceIsRefusedAndTheFirstBodyStays) {
  Registry r;
  r.add("greet", Mode::Sync, [](NoArgs, Ctx&) -> std::string { return "first"; });
  // A second body for a name is refused by both add and add_deferred, whatever the mode.
  const std::vector<std::function<void()>> second = {
      [&] { r.add("greet", Mode::Async, [](NoArgs, Ctx&) -> std::string { return "second"; }); },
      [&] { r.add_deferred("greet", [](NoArgs, Ctx&) -> asio::awaitable<std::string> { co_return "third"; }); },
  };
  for (const auto& add : second) {
    try {
      add();
      ADD_FAILURE() << "a second body was accepted";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "command registered twice: greet");
    }
  }
  // After both refusals only the first registration is listed, and its body is the one that still
  // answers.
  EXPECT_EQ(r.names(), (std::vector<std::string>{"greet"}));
  Dispatcher d(std::move(r), std::make_shared<AppState>(), std::make_shared<NullSink>());
  EXPECT_EQ(call(d, "greet", Json::object()).value, Json("first"));
}

struct QueryArgs {
  std::string query;
  static constexpr auto fields() { return std::make_tuple(field("query", &QueryArgs::query)); }
};

// Sleeps on a timer and then returns the text, or throws so that the error shows the same way as
// an error from a sync body.
asio::awaitable<std::string> nap_then(std::chrono::milliseconds d, std::string text, bool fail) {
  co_await sleep_for(d);
  if (fail) throw AppError::not_found(text);
  co_return text;
}

TEST(Bridge, DeferredCommandsAnswerFromTheirCoroutine) {
  Registry r;
  // A deferred body returns an awaitable, and its reply is sent when the coroutine finishes.
  r.add_deferred("curseforge_search", [](const QueryArgs& a, Ctx&) {
    return nap_then(std::chrono::milliseconds(20), a.query, a.query == "fail");
  });
  Dispatcher d(std::move(r), std::make_shared<AppState>(), std::make_shared<NullSink>());
  auto ok = call(d, "curseforge_search", Json{{"query", "jei"}});
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, Json("jei"));
  EXPECT_EQ(call(d, "curseforge_search", Json{{"query", "fail"}}).value, Json("Nicht gefunden: fail"));
  // Binding fails before the coroutine is created, so the answer is the usual invalid-args text.
  auto bad = call(d, "curseforge_search", Json{{"query", 5}});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.value,
            Json("invalid args `query` for command `curseforge_search`: invalid type: integer `5`, expected a string"));
}

// Counts the naps that have begun, and keeps how many had begun when the first one ended.
asio::awaitable<std::string> counted_nap(std::atomic<int>& begun, std::atomic<int>& begun_at_first_end) {
  // Counted before the sleep, so begun counts the naps that have started.
  ++begun;
  co_await sleep_for(std::chrono::seconds(5));
  int none = -1;
  // The exchange succeeds only while the value is still -1, so only the first nap to wake records
  // the count.
  begun_at_first_end.compare_exchange_strong(none, begun.load());
  co_return "done";
}

// Throttled requests back off on timers: 200 commands waiting at once must not take a pool
// thread each. With a blocked thread per wait, no more than the pool's threads could have
// begun before the first wait ended.
TEST(Bridge, WaitingDeferredCommandsHoldNoThread) {
  // -1 marks that no nap has finished yet.
  std::atomic<int> begun{0}, begun_at_first_end{-1};
  Registry r;
  r.add_deferred("wait", [&](NoArgs, Ctx&) { return counted_nap(begun, begun_at_first_end); });
  Dispatcher d(std::move(r), std::make_shared<AppState>(), std::make_shared<NullSink>());
  std::mutex mu;
  std::condition_variable cv;
  int answered = 0;
  // All 200 invokes are sent without waiting; each reply only increases the counter.
  for (int i = 0; i < 200; ++i)
    d.invoke("wait", Json::object(), nullptr, [&](bool, const Json&) {
      std::lock_guard lk(mu);
      ++answered;
      cv.notify_all();
    });
  std::unique_lock lk(mu);
  cv.wait(lk, [&] { return answered == 200; });
  // The count is 200 only when every nap had started before the first five-second sleep ended.
  EXPECT_EQ(begun_at_first_end.load(), 200);
}

// Each error kind has a fixed display form: some add a prefix to the detail, some use a fixed
// sentence, and "other" shows its text unchanged.
TEST(Bridge, ErrorKindsDisplay) {
  EXPECT_EQ(AppError::not_found("Profil abc").display(), "Nicht gefunden: Profil abc");
  EXPECT_EQ(AppError::other("nur Text").display(), "nur Text");
  EXPECT_EQ(AppError::java_not_found().display(), "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.");
  EXPECT_EQ(AppError::hash_mismatch("x").display(), "Hash-Verifikation fehlgeschlagen fuer x");
  EXPECT_EQ(AppError::keyring("d").display(), "Keyring-Fehler: d");
  EXPECT_EQ(AppError::auth("d").display(), "Authentifizierung fehlgeschlagen: d");
}
