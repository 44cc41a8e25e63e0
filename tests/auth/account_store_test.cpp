// Account files, their byte form, lenient reading and the account commands.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "auth/account_store.h"
#include "auth_test_util.h"
#include "base/json_store.h"
#include "kit/failing_files.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"
#include "platform/file.h"

using quor::Account;
using quor::Json;
using quor::to_compact;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempHome;
using namespace quor::auth;
using namespace quor::auth::testing;
namespace fs = std::filesystem;

namespace {

// An offline account whose uuid is what offline_uuid("Steve") yields (checked in the first test).
// It has an empty xuid.
const Account kSteve{"c0a391a6-070b-3ca8-8647-24919f87cf40", "Steve", "", "offline"};
// An online account. Its uuid without dashes is the suffix of the token keys that RemovingAccounts
// and LogoutUsesTheFilesWhenTheCacheIsEmpty put in the credential store.
const Account kOnline{"01234567-89ab-cdef-0123-456789abcdef", "Notch", "2535400000000000", "online"};
// A second offline account, used wherever an account that is not first in the list is needed.
const Account kAlex{"d89a5cca-5b22-3aac-a0d4-ad76c262c8a3", "Alex", "", "offline"};

// Compares accounts through their JSON form, which is also the form command answers take, so a
// mismatch prints readable JSON.
Json acc(const Account& a) { return account_to_json(a); }

// Each test gets a throw-away home, a fresh in-memory credential store installed for its lifetime,
// and a Bridge that runs the account commands against them.
class AccountStore : public ::testing::Test {
 protected:
  TempHome home;
  MemoryStore store;
  Bridge bridge;

  fs::path accounts() const { return home.data() / "accounts.json"; }
  fs::path active() const { return home.data() / "active_account.json"; }
  // Creates the data folder first, so a file can be planted before any command has made the
  // folder.
  void write_accounts(const std::string& text) {
    fs::create_directories(home.data());
    spit(accounts(), text);
  }
  void write_active(const std::string& text) {
    fs::create_directories(home.data());
    spit(active(), text);
  }
  // Records a non-fatal failure that shows the command and its answer, then returns the value
  // anyway so the test goes on.
  Json ok(const std::string& cmd, Json args = Json::object()) {
    auto a = bridge.call(cmd, std::move(args));
    EXPECT_TRUE(a.ok) << cmd << ": " << a.value.dump();
    return a.value;
  }
};

}  // namespace

// Expected values computed independently (name-based uuid v3 under the OID namespace).
TEST(OfflineUuid, MatchesNameBasedUuidUnderOidNamespace) {
  struct Case {
    std::string name, uuid;
  };
  // The cases include an empty name and a name with a multi-byte UTF-8 sequence. The hash
  // therefore runs over the name's bytes and must accept an empty name.
  for (const auto& c : std::vector<Case>{{"Steve", "c0a391a6-070b-3ca8-8647-24919f87cf40"},
                                         {"", "e2da0f96-463c-3747-add8-13c5fcaf723d"},
                                         {"J\xC3\xBCrgen", "7489ca2a-cfce-3eff-85ce-6790298ee1dc"}}) {
    EXPECT_EQ(offline_uuid(c.name), c.uuid) << c.name;
  }
  // Hashing the name without the namespace is a different rule.
  EXPECT_NE(offline_uuid("Steve"), "5627dd98-e6be-3c21-b8a8-e92344183641");
}

// auth_offline only computes an account. The same name twice gives the same answer, an empty name
// is accepted and echoed back, and neither the accounts file nor the cached active account is
// touched.
TEST_F(AccountStore, OfflineAccountIsStableAndWritesNothing) {
  auto first = ok("auth_offline", {{"name", "Steve"}});
  auto again = ok("auth_offline", {{"name", "Steve"}});
  EXPECT_EQ(first, acc(kSteve));
  EXPECT_EQ(again, first);
  EXPECT_EQ(ok("auth_offline", {{"name", ""}})["name"], "");
  EXPECT_FALSE(fs::exists(home.data() / "accounts.json"));
  EXPECT_FALSE(bridge.state->get_active_account());
}

TEST_F(AccountStore, FilesAreWrittenByteExact) {
  Account odd{"u-1", "Q\"uo\\te\x01 \xC3\xBC", "", "weird"};
  ok("set_active_account", {{"account", acc(kSteve)}});
  ok("set_active_account", {{"account", acc(odd)}});
  // The list is pretty-printed with two-space indents, the key order uuid, name, xuid, kind, and
  // no trailing newline.
  EXPECT_EQ(slurp(accounts()),
            "[\n"
            "  {\n"
            "    \"uuid\": \"c0a391a6-070b-3ca8-8647-24919f87cf40\",\n"
            "    \"name\": \"Steve\",\n"
            "    \"xuid\": \"\",\n"
            "    \"kind\": \"offline\"\n"
            "  },\n"
            "  {\n"
            "    \"uuid\": \"u-1\",\n"
            "    \"name\": \"Q\\\"uo\\\\te\\u0001 \xC3\xBC\",\n"
            "    \"xuid\": \"\",\n"
            "    \"kind\": \"weird\"\n"
            "  }\n"
            "]");
  // The active file holds the bare uuid with no quotes and no newline.
  EXPECT_EQ(slurp(active()), "u-1");

  ok("remove_account", {{"uuid", "u-1"}});
  ok("remove_account", {{"uuid", kSteve.uuid}});
  // Removing every account leaves an empty list in the file, while the active file is deleted.
  EXPECT_EQ(slurp(accounts()), "[]");
  EXPECT_FALSE(fs::exists(active()));
}

// load_accounts returns the whole list or nothing. An entry may be an object or an array of 2 to 4
// strings, with xuid defaulting to "" and kind to "online", and unknown keys are skipped. Any bad
// entry, a non-array top level, trailing text, bad UTF-8 or an empty file empties the whole result
// instead of dropping one entry.
TEST_F(AccountStore, ReadingIsLenientButAllOrNothing) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Account> want;
  };
  const std::string steve = R"({"uuid":"c0a391a6-070b-3ca8-8647-24919f87cf40","name":"Steve","xuid":"","kind":"offline"})";
  std::vector<Case> cases = {
      {"defaults for xuid and kind", R"([{"name":"N","uuid":"u"}])", {{"u", "N", "", "online"}}},
      {"unknown keys skipped", R"([{"uuid":"u","name":"N","skin":1,"kind":"offline"}])", {{"u", "N", "", "offline"}}},
      {"array form", R"([["u","N"],["v","M","x","offline"]])", {{"u", "N", "", "online"}, {"v", "M", "x", "offline"}}},
      {"second element lacks name", "[" + steve + R"(,{"uuid":"v"}])", {}},
      {"null value", R"([{"uuid":"u","name":"N","xuid":null}])", {}},
      {"number value", R"([{"uuid":"u","name":7}])", {}},
      {"key twice", R"([{"uuid":"u","name":"N","name":"M"}])", {}},
      {"array too short", R"([["u"]])", {}},
      {"array too long", R"([["u","N","x","k","extra"]])", {}},
      {"not a list", steve, {}},
      {"trailing text", "[" + steve + "] x", {}},
      {"not UTF-8", "[{\"uuid\":\"u\",\"name\":\"\xFF\"}]", {}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    write_accounts(c.text);
    auto got = load_accounts();
    // ASSERT stops at a size mismatch, so the indexing below never runs past the end of `got`.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(acc(got[i]), acc(c.want[i])) << c.what;
  }
  // A missing file also reads as an empty list.
  fs::remove(accounts());
  EXPECT_TRUE(load_accounts().empty());
}

TEST_F(AccountStore, UnreadableFileIsKeptAsideBeforeTheNextSave) {
  // The second entry lacks a name, so the whole file reads as empty.
  write_accounts(R"([{"uuid":"a","name":"A"},{"uuid":"b"}])");
  ok("set_active_account", {{"account", acc(kSteve)}});
  // The save first keeps the unreadable text byte for byte beside the file, then writes a list
  // with only the new account. The readable entry "a" is not carried over.
  EXPECT_EQ(slurp(home.data() / "accounts.json.bad"), R"([{"uuid":"a","name":"A"},{"uuid":"b"}])");
  ASSERT_EQ(load_accounts().size(), 1u);
  EXPECT_EQ(load_accounts()[0].uuid, kSteve.uuid);
}

// Account files that are there but cannot be read (as one run with sudo leaves them) are not
// taken for empty ones: every account command that reads or writes them refuses with the
// reason and the remedy, before anything changes.
TEST_F(AccountStore, UnreadableFilesAreRefusedNeverReplaced) {
  ok("set_active_account", {{"account", acc(kSteve)}});
  ok("set_active_account", {{"account", acc(kAlex)}});
  // Snapshots of both files, compared at the end to show that no refused command wrote anything.
  const std::string list = slurp(accounts()), active_id = slurp(active());
  const auto denied = std::make_error_code(std::errc::permission_denied);
  struct Case {
    fs::path file;
    std::vector<std::pair<std::string, Json>> commands;
  };
  // For each file, these are the commands the test expects to refuse when that file cannot be
  // opened.
  const Case cases[] = {
      {accounts(),
       {{"list_accounts", Json::object()},
        {"set_active_account", {{"account", acc(kOnline)}}},
        {"switch_account", {{"uuid", kSteve.uuid}}},
        {"remove_account", {{"uuid", kSteve.uuid}}}}},
      {active(),
       {{"set_active_account", {{"account", acc(kOnline)}}},
        {"switch_account", {{"uuid", kSteve.uuid}}},
        {"remove_account", {{"uuid", kSteve.uuid}}},
        {"logout", Json::object()}}},
  };
  for (const auto& c : cases) {
    const std::string name = c.file.filename().string();
    // A scoped object that makes opening this file name for reading fail with permission denied.
    // Because it lives inside the loop, each case blocks only its own file.
    quor::testkit::FailingFiles refused(quor::testkit::FileOp::OpenRead, name, std::errc::permission_denied);
    for (const auto& command : c.commands) {
      auto a = bridge.call(command.first, command.second);
      EXPECT_FALSE(a.ok) << name << ": " << command.first;
      // The expected text comes from the same helper, built from the file's path and the error
      // code, so the command must pass both through unchanged.
      EXPECT_EQ(a.value, quor::base::unreadable_owned_file(c.file, denied).display()) << name << ": " << command.first;
    }
  }
  EXPECT_EQ(slurp(accounts()), list);
  EXPECT_EQ(slurp(active()), active_id);
}

// As the cases show, surrounding whitespace (including the multi-byte sequences in the third case)
// is trimmed, then quote characters are stripped from both ends. For example, `""a"b""` gives
// `a"b` and `" "` keeps its space. Text that ends up empty, or is not valid UTF-8, gives nullopt.
TEST_F(AccountStore, ActiveUuidIsTrimmedAndUnquoted) {
  struct Case {
    std::string text;
    std::optional<std::string> want;
  };
  std::vector<Case> cases = {
      {"  \"uuid-a\"\n", "uuid-a"}, {"uuid-a", "uuid-a"}, {"\xC2\xA0uuid-a\xE3\x80\x80", "uuid-a"},
      {"\"\"a\"b\"\"", "a\"b"},     {"\" \"", " "},       {" \t\r\n ", std::nullopt},
      {"\"\"\"", std::nullopt},     {"", std::nullopt},   {"\xFF", std::nullopt},
  };
  for (const auto& c : cases) {
    write_active(c.text);
    EXPECT_EQ(read_active_account_id(), c.want) << c.text;
  }
  fs::remove(active());
  EXPECT_EQ(read_active_account_id(), std::nullopt);
}

// If the active id matches no account, the first account in the list is returned, and the active
// file is left exactly as it was.
TEST_F(AccountStore, ActiveAccountFallsBackToFirstWithoutRecordingIt) {
  write_accounts("[" + to_compact(acc(kSteve)) + "," + to_compact(acc(kAlex)) + "]");
  write_active("\"" + kAlex.uuid + "\"\n");
  EXPECT_EQ(acc(*load_active_account()), acc(kAlex));
  // Neither "nobody" nor a quoted space, which reads as a single space, matches any uuid.
  for (std::string other : {"nobody", "\" \""}) {
    write_active(other);
    EXPECT_EQ(acc(*load_active_account()), acc(kSteve));
    EXPECT_EQ(slurp(active()), other);
  }
  // The cache stays empty when the command finds the account through the files.
  EXPECT_EQ(ok("get_active_account"), acc(kSteve));
  EXPECT_FALSE(bridge.state->get_active_account());
}

// On an empty store, every read or clearing command answers with an empty or null value and
// creates no file.
TEST_F(AccountStore, EmptyStore) {
  EXPECT_EQ(ok("list_accounts"), Json::array());
  EXPECT_EQ(ok("get_active_account"), nullptr);
  EXPECT_EQ(ok("logout"), nullptr);
  EXPECT_EQ(ok("switch_account", {{"uuid", "x"}}), nullptr);
  EXPECT_FALSE(fs::exists(accounts()));
  EXPECT_FALSE(fs::exists(active()));
}

// Setting an account whose uuid already exists replaces that entry where it stands, so Steve stays
// first. The stored fields are only the four known ones.
TEST_F(AccountStore, SetActiveAddsOrReplacesInPlace) {
  ok("set_active_account", {{"account", acc(kSteve)}});
  ok("set_active_account", {{"account", acc(kOnline)}});
  Json renamed = {{"uuid", kSteve.uuid}, {"name", "Steve2"}, {"extra", true}};  // no kind: online
  ok("set_active_account", {{"account", renamed}});

  // The renamed entry gets defaults for its missing xuid and kind.
  Json want = Json::array({{{"uuid", kSteve.uuid}, {"name", "Steve2"}, {"xuid", ""}, {"kind", "online"}}, acc(kOnline)});
  EXPECT_EQ(ok("list_accounts"), want);
  EXPECT_EQ(slurp(active()), kSteve.uuid);
  EXPECT_EQ(ok("get_active_account"), want[0]);
  // The unknown key "extra" given in the argument is not written to the file.
  EXPECT_EQ(slurp(accounts()).find("extra"), std::string::npos);
}

// A dotfile manager links the account files in from elsewhere: saving writes the links'
// targets, keeps the links, and does not wait for its own lock.
TEST_F(AccountStore, LinkedAccountFilesSaveWithoutWaitingForThemselves) {
  // The real files live in a separate folder, and the data folder holds symlinks to them.
  const fs::path dotfiles = home.path() / "dotfiles";
  fs::create_directories(dotfiles);
  fs::create_directories(home.data());
  spit(dotfiles / "accounts.json", "[\n  " + to_compact(acc(kAlex)) + "\n]");
  spit(dotfiles / "active_account.json", kAlex.uuid);
  fs::create_symlink(dotfiles / "accounts.json", accounts());
  fs::create_symlink(dotfiles / "active_account.json", active());

  // The promise is shared with the detached thread, so if the call deadlocks the test can fail
  // after 60 s without waiting for the thread. The stuck thread is left running.
  auto answered = std::make_shared<std::promise<Answer>>();
  auto future = answered->get_future();
  std::thread([this, answered] {
    answered->set_value(bridge.call("set_active_account", {{"account", acc(kSteve)}}));
  }).detach();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "set_active_account hangs";
  EXPECT_TRUE(future.get().ok);
  // The new account is appended after Alex, who was read through the link.
  EXPECT_EQ(ok("list_accounts"), Json::array({acc(kAlex), acc(kSteve)}));
  EXPECT_EQ(ok("get_active_account"), acc(kSteve));
  EXPECT_EQ(ok("switch_account", {{"uuid", kAlex.uuid}}), acc(kAlex));
  // Saving wrote the targets through the links rather than replacing the links with regular files.
  EXPECT_TRUE(fs::is_symlink(accounts()));
  EXPECT_TRUE(fs::is_symlink(active()));
  EXPECT_NE(slurp(dotfiles / "accounts.json").find(kSteve.uuid), std::string::npos);
  EXPECT_EQ(slurp(dotfiles / "active_account.json"), kAlex.uuid);
}

// Each detail is the decoder's message for the argument. The check that no accounts file exists
// shows the command stopped before writing.
TEST_F(AccountStore, BadAccountArgumentIsRejectedBeforeAnythingChanges) {
  struct Case {
    Json account;
    std::string detail;
  };
  std::vector<Case> cases = {
      {{{"uuid", "u"}}, "missing field `name`"},
      {Json::array({"u"}), "invalid length 1, expected struct Account with 4 elements"},
      {{{"uuid", "u"}, {"name", nullptr}}, "invalid type: null, expected a string"},
  };
  for (const auto& c : cases) {
    auto a = bridge.call("set_active_account", {{"account", c.account}});
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.value, "invalid args `account` for command `set_active_account`: " + c.detail);
  }
  EXPECT_FALSE(fs::exists(accounts()));
}

// Switching to an unknown uuid answers null and changes neither the active file nor the cache.
// Switching to a known one updates both. The list file is never rewritten.
TEST_F(AccountStore, SwitchAccount) {
  ok("set_active_account", {{"account", acc(kSteve)}});
  ok("set_active_account", {{"account", acc(kOnline)}});
  auto before = slurp(accounts());

  EXPECT_EQ(ok("switch_account", {{"uuid", "nobody"}}), nullptr);
  EXPECT_EQ(slurp(active()), kOnline.uuid);
  EXPECT_EQ(acc(*bridge.state->get_active_account()), acc(kOnline));

  EXPECT_EQ(ok("switch_account", {{"uuid", kSteve.uuid}}), acc(kSteve));
  EXPECT_EQ(slurp(active()), kSteve.uuid);
  EXPECT_EQ(acc(*bridge.state->get_active_account()), acc(kSteve));
  EXPECT_EQ(slurp(accounts()), before);
}

TEST_F(AccountStore, RemovingAccounts) {
  // Each set_active_account also makes its account active, so after this loop Alex is active until
  // the switch below.
  for (auto& a : {kSteve, kOnline, kAlex}) ok("set_active_account", {{"account", acc(a)}});
  ok("switch_account", {{"uuid", kOnline.uuid}});
  // The first two keys are the online account's uuid without dashes, after the prefixes the
  // sign-in code uses. The third belongs to no account and must survive.
  store.mem->set("mc_token:0123456789abcdef0123456789abcdef", "t");
  store.mem->set("msa_refresh:0123456789abcdef0123456789abcdef", "r");
  store.mem->set("mc_token:other", "keep");

  // Not the active one: the cached active account comes back, the active file stays.
  EXPECT_EQ(ok("remove_account", {{"uuid", kAlex.uuid}}), acc(kOnline));
  EXPECT_EQ(slurp(active()), kOnline.uuid);

  // The active one: the first remaining account takes over, and its tokens are gone.
  EXPECT_EQ(ok("remove_account", {{"uuid", kOnline.uuid}}), acc(kSteve));
  EXPECT_EQ(slurp(active()), kSteve.uuid);
  EXPECT_EQ(acc(*bridge.state->get_active_account()), acc(kSteve));
  // Both of the removed online account's keys are gone, and only the unrelated key is left.
  EXPECT_EQ(store.mem->size(), 1u);
  EXPECT_EQ(store.mem->get("mc_token:other"), "keep");

  // The last one (offline, no tokens): nothing remains active.
  EXPECT_EQ(ok("remove_account", {{"uuid", kSteve.uuid}}), nullptr);
  EXPECT_FALSE(fs::exists(active()));
  EXPECT_FALSE(bridge.state->get_active_account());
  EXPECT_EQ(ok("list_accounts"), Json::array());
}

// Alex is active per the file while the cache says Online. Removing Alex is treated as removing
// the active account, so Steve, first of those left, becomes active in the file and in the cache.
TEST_F(AccountStore, RemovalFollowsTheActiveFileNotTheCache) {
  write_accounts("[" + to_compact(acc(kSteve)) + "," + to_compact(acc(kAlex)) + "," + to_compact(acc(kOnline)) + "]");
  write_active(kAlex.uuid);
  bridge.state->set_active_account(kOnline);  // the cache and the file disagree

  EXPECT_EQ(ok("remove_account", {{"uuid", kAlex.uuid}}), acc(kSteve));
  EXPECT_EQ(acc(*bridge.state->get_active_account()), acc(kSteve));

  // The active file now names no account, so removing Steve counts as removing a non-active
  // account. The cached Online account is answered, and the active file keeps its text.
  bridge.state->set_active_account(kOnline);
  write_active("nobody");
  EXPECT_EQ(ok("remove_account", {{"uuid", kSteve.uuid}}), acc(kOnline));
  EXPECT_EQ(slurp(active()), "nobody");
}

// The cache is empty, so logout finds the active account through the files. It removes that
// account and its token, and the remaining account becomes active.
TEST_F(AccountStore, LogoutUsesTheFilesWhenTheCacheIsEmpty) {
  write_accounts("[" + to_compact(acc(kOnline)) + "," + to_compact(acc(kSteve)) + "]");
  write_active(kOnline.uuid);
  store.mem->set("mc_token:0123456789abcdef0123456789abcdef", "t");

  EXPECT_EQ(ok("logout"), acc(kSteve));
  EXPECT_EQ(ok("list_accounts"), Json::array({acc(kSteve)}));
  EXPECT_EQ(store.mem->size(), 0u);
  EXPECT_EQ(slurp(active()), kSteve.uuid);
}

// With every credential-store call failing, logout still removes the account and answers null
// because no account remains.
TEST_F(AccountStore, UnreachableCredentialStoreDoesNotBlockRemoval) {
  ok("set_active_account", {{"account", acc(kOnline)}});
  store.mem->fail_with("Couldn't access platform secure storage: gone");
  EXPECT_EQ(ok("logout"), nullptr);
  EXPECT_EQ(ok("list_accounts"), Json::array());
}

namespace {

// A credential store whose removals wait until the test opens the gate (or five seconds
// pass, so a regression fails instead of hanging).
class GatedStore : public quor::auth::MemoryTokenBackend {
 public:
  // The test sets this to let waiting removals go on.
  std::promise<void> gate;
  // Each removal waits for the gate or up to five seconds, whichever comes first, then removes the
  // key normally.
  bool remove(const std::string& key) override {
    opened.wait_for(std::chrono::seconds(5));
    return MemoryTokenBackend::remove(key);
  }

 private:
  // Members are initialised in declaration order, so `gate` exists before its future is taken
  // here. Every remove() waits on this one shared state.
  std::shared_future<void> opened = gate.get_future().share();
};

}  // namespace

// Removing an account waits on the credential store (a D-Bus service, maybe an unlock
// prompt); the window thread that hands the command over must not wait with it.
TEST_F(AccountStore, RemovalWaitsForTheCredentialStoreOffTheCallingThread) {
  // Steve is added last and so is active. Removing Online therefore answers Steve, and logout then
  // removes Steve, the last account, and answers null.
  ok("set_active_account", {{"account", acc(kOnline)}});
  ok("set_active_account", {{"account", acc(kSteve)}});
  struct Case {
    const char* cmd;
    Json args, want;
  };
  for (const auto& c :
       std::vector<Case>{{"remove_account", {{"uuid", kOnline.uuid}}, acc(kSteve)}, {"logout", Json::object(), nullptr}}) {
    SCOPED_TRACE(c.cmd);
    // A fresh gated store per case replaces the fixture's store. The fixture's MemoryStore
    // installs another fresh one when it is destroyed.
    auto gated = std::make_shared<GatedStore>();
    set_token_backend(gated);
    std::promise<Answer> answer;
    auto answered = answer.get_future();
    // start() returns while the store is still held (it would wait for ever otherwise: the
    // gate opens only below).
    ASSERT_TRUE(bridge.start(c.cmd, c.args, [&](bool ok, const Json& v) { answer.set_value({ok, v}); }));
    // The reply must not arrive within 50 ms while the gate is shut, which shows the command is
    // still waiting on the store.
    EXPECT_EQ(answered.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    gated->gate.set_value();
    // get() blocks until the command, released by the gate, replies.
    auto a = answered.get();
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.value, c.want);
  }
  EXPECT_EQ(ok("list_accounts"), Json::array());
}

// The headless binary, as a person would drive it.
TEST(AccountQuorctl, OfflineAccountEndToEnd) {
  TempHome home;
  // Runs the binary with HOME set to the temporary home, single-quoting the paths and the JSON
  // argument. It returns the "ok" member of the last non-empty output line, which is where the
  // binary prints its answer.
  auto run = [&](const std::string& cmd, const std::string& args = "") {
    std::string line = "HOME='" + home.path().string() + "' '" + quorctl_path() + "' " + cmd;
    if (!args.empty()) line += " '" + args + "'";
    auto [status, out] = run_command(line);
    EXPECT_EQ(status, 0) << cmd << out;
    std::istringstream ss(out);
    std::string last;
    for (std::string l; std::getline(ss, l);)
      if (!l.empty()) last = l;
    return Json::parse(last)["ok"];
  };

  Json steve = run("auth_offline", R"({"name":"Steve"})");
  EXPECT_EQ(steve, acc(kSteve));
  // set_active_account answers null. The two file checks below show what it wrote.
  EXPECT_EQ(run("set_active_account", "{\"account\":" + steve.dump() + "}"), nullptr);
  EXPECT_EQ(run("get_active_account"), steve);
  EXPECT_EQ(run("list_accounts"), Json::array({steve}));
  EXPECT_EQ(slurp(home.data() / "accounts.json"),
            "[\n  {\n    \"uuid\": \"c0a391a6-070b-3ca8-8647-24919f87cf40\",\n    \"name\": \"Steve\",\n"
            "    \"xuid\": \"\",\n    \"kind\": \"offline\"\n  }\n]");
  EXPECT_EQ(slurp(home.data() / "active_account.json"), "c0a391a6-070b-3ca8-8647-24919f87cf40");
}

// What the launch reads through the account source: the active account on disk and the
// stored game token, "0" when the credential store has none or cannot be reached.
TEST_F(AccountStore, LaunchAccountSource) {
  // The source reads the files directly, so it sees no account before one is set and the set
  // account right after.
  StoredAccountSource source;
  EXPECT_FALSE(source.stored_active_account());
  ok("set_active_account", {{"account", acc(kOnline)}});
  EXPECT_EQ(source.stored_active_account()->uuid, kOnline.uuid);

  // An offline account with no token in the store gets "0". So does an online one without a stored
  // token, and any account once the store fails.
  EXPECT_EQ(source.access_token(kSteve), "0");
  EXPECT_EQ(source.access_token(kOnline), "0") << "no stored token: the game still starts";
  credential_set(mc_token_key(kOnline.uuid), "secret-token");
  EXPECT_EQ(source.access_token(kOnline), "secret-token");
  store.mem->fail_with("store locked");
  EXPECT_EQ(source.access_token(kOnline), "0");
}

// Twenty processes adding accounts at once keep every one of them.
TEST(AccountQuorctl, ProcessesAddingTogetherKeepEveryAccount) {
  TempHome home;
  std::vector<std::string> args;
  // Twenty distinct offline accounts, each passed as its own process's argument.
  for (int i = 0; i < 20; ++i) args.push_back(Json({{"account", acc(auth_offline("Player" + std::to_string(i)))}}).dump());
  for (const auto& r : quor::testkit::run_quorctl_together("set_active_account", args))
    EXPECT_TRUE(r.answer.contains("ok")) << r.answer.dump();
  // No process's write overwrote another's, so all twenty are on disk. Some account is recorded as
  // active.
  EXPECT_EQ(load_accounts().size(), 20u);
  ASSERT_TRUE(read_active_account_id());
}

// A write that fails answers the system's text as an IO error, never ok.
TEST_F(AccountStore, FailedWritesAreIoErrors) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string error;
  };
  const Case cases[] = {
      // A folder where the file belongs is left as it is, and named.
      {"active file cannot be replaced", [&] { fs::create_directories(active() / "x"); },
       quor::base::unreadable_owned_file(active(), quor::platform::FileError::NotRegular).display()},
      {"data folder is a file",
       [&] {
         // The data folder is replaced by a regular file, so creating anything inside it fails.
         // The OS message is answered behind the "IO-Fehler: " prefix.
         fs::remove_all(home.data());
         spit(home.data(), "not a folder");
       },
       "IO-Fehler: Not a directory (os error 20)"},
  };
  for (const auto& c : cases) {
    // Each case starts from a home with no data folder.
    fs::remove_all(home.data());
    c.arrange();
    auto a = bridge.call("set_active_account", {{"account", acc(kSteve)}});
    EXPECT_FALSE(a.ok) << c.what;
    EXPECT_EQ(a.value, c.error) << c.what;
  }
}
