/*
 * Tests the updater: how version strings are read and compared, strict reading of the remote
 * manifest, `check_update` and `install_update` against a fake download server, the Windows swap
 * script, cleanup after an update, and the same commands run end to end through quorctl. An
 * `UpdateServer` points the process-wide "update" endpoint at its fake server for as long as it
 * lives, so each test keeps one alive while it builds `Install` objects that refer to it. Each
 * install case first publishes a manifest, then routes the file it names, then runs the install.
 * After a refusal the tests check that the fake launcher is unchanged, that exit was never called,
 * and that no stray files remain.
 */
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "../kit/fake_server.h"
#include "../kit/quorctl.h"
#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "base/clock.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "updater/updater.h"
#include "util/digest.h"

namespace fs = std::filesystem;
using namespace quor;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
using quor::testkit::slurp;
using quor::testkit::spit;
using quor::testkit::TempDir;

namespace {

// Upper-cases byte by byte, casting through unsigned char so bytes above 127 are not passed to
// toupper as negative values; used to show that an upper-case digest in the manifest is still
// accepted.
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Builds the JSON by plain concatenation without escaping. An empty `sha` leaves the field out
// entirely, which gives the "no digest" case, and `extra` is appended raw, so it must start with a
// comma. For example, manifest("0.6.0", "u", "") gives {"version":"0.6.0","url":"u"}.
std::string manifest(const std::string& version, const std::string& url, const std::string& sha,
                     const std::string& extra = "") {
  std::string j = R"({"version":")" + version + R"(","url":")" + url + "\"";
  if (!sha.empty()) j += R"(,"sha256":")" + sha + "\"";
  return j + extra + "}";
}

// A new "launcher" of exactly `size` bytes that, when started, leaves a mark beside itself.
std::string new_launcher(size_t size) {
  // The trailing '#' starts a shell comment, so the 'x' padding added by resize is never run; the
  // file is padded to exactly `size` bytes, which lets the tests sit just on either side of the
  // size floor.
  std::string s = "#!/bin/sh\necho started > \"$0.started\"\nexit 0\n#";
  s.resize(size, 'x');
  return s;
}

template <class F>
std::string error_text(F&& f) {
  // The tests compare the result against "(no error)" when they expect a call to succeed.
  return quor::testkit::error_of(std::forward<F>(f), "(no error)");
}

// A fake download endpoint that the update service is pointed at.
struct UpdateServer {
  FakeServer srv;
  // The override lasts exactly as long as this object and is cleared in the destructor, so fake
  // routes are only reached while an UpdateServer is alive.
  UpdateServer() { base::set_endpoint_override("update", srv.base_url()); }
  ~UpdateServer() { base::set_endpoint_override("update", ""); }
  // Publishing again replaces the route, so one server can serve a different manifest for each
  // case.
  void publish(const std::string& body) { srv.route("/download/version.json", FakeResponse::json(body)); }
};

TEST(Versions, ParseAndCompare) {
  struct Case {
    const char* text;
    updater::Version v;
  };
  // Reading is lenient: whitespace, any leading lower-case 'v's, suffixes and extra parts are
  // dropped, while a non-numeric or overflowing part becomes 0. For example,
  // "18446744073709551616.1" is one past UINT64_MAX in its first part, so it reads as 0.1.0.
  const Case cases[] = {
      {"v0.6.0", {0, 6, 0}},
      {"1.2", {1, 2, 0}},
      {"1.0.0-beta", {1, 0, 0}},
      {"0.5.10", {0, 5, 10}},
      {"V1.0.0", {0, 0, 0}},
      {"  vv2.3.4.5\n", {2, 3, 4}},
      {"", {0, 0, 0}},
      {"x.7.y", {0, 7, 0}},
      {"1..3", {1, 0, 3}},
      {"18446744073709551615.1", {UINT64_MAX, 1, 0}},
      {"18446744073709551616.1", {0, 1, 0}},
  };
  for (const auto& c : cases) {
    auto v = updater::parse_version(c.text);
    EXPECT_EQ(v, c.v) << "'" << c.text << "' -> " << v.major << "." << v.minor << "." << v.patch;
  }
  // The comparison is numeric per part, so 0.5.10 is newer than 0.5.4 even though it sorts lower
  // as a string; "0.5" reads as 0.5.0 and an equal version is not newer.
  auto cur = updater::parse_version("0.5.4");
  EXPECT_TRUE(updater::is_newer(updater::parse_version("0.5.10"), cur));
  EXPECT_TRUE(updater::is_newer(updater::parse_version("1.0.0"), updater::parse_version("0.99.99")));
  EXPECT_FALSE(updater::is_newer(updater::parse_version("0.5"), cur));
  EXPECT_FALSE(updater::is_newer(cur, cur));
  EXPECT_STREQ(updater::current_version(), "0.5.4");
}

TEST(Manifest, StrictReading) {
  struct Case {
    const char* body;
    const char* error;  // nullptr: accepted
  };
  // The accepted cases show that unknown fields and nulls in optional fields pass, along with
  // whitespace around the object; a duplicate key, trailing text or a wrong top-level type are
  // refused.
  const Case cases[] = {
      {R"({"version":"1","url":"u","notes":null,"sha256":null,"extra":[1]})", nullptr},
      {R"(  {"version":"1","url":"u"}  )", nullptr},
      {R"({"version":"1"})", "JSON-Fehler: missing field `url`"},
      {R"({"version":"1","version":"2","url":"u"})", "JSON-Fehler: "},
      {R"([])", "JSON-Fehler: invalid type: sequence, expected struct RemoteManifest"},
      {R"({"version":"1","url":"u","notes":5})", "JSON-Fehler: invalid type: integer `5`, expected a string"},
      {R"({"version":"1","url":"u"} x)", "JSON-Fehler: "},
      {"not json", "JSON-Fehler: "},
  };
  for (const auto& c : cases) {
    auto err = error_text([&] { updater::parse_remote_manifest(c.body); });
    // The size check requires some detail after the bare "JSON-Fehler: " prefix, even in cases
    // that only pin that prefix.
    if (!c.error)
      EXPECT_EQ(err, "(no error)") << c.body;
    else
      EXPECT_TRUE(err.starts_with(c.error) && err.size() > std::string_view("JSON-Fehler: ").size())
          << c.body << " -> " << err;
  }
}

TEST(CheckUpdate, AnswersAgainstTheManifest) {
  UpdateServer up;
  struct Case {
    std::string body;
    std::string answer;  // compact JSON, or the error text's beginning
  };
  // "latest" echoes the manifest's string as written, 'v' included, and a null or absent note
  // becomes "".
  const Case cases[] = {
      {R"({"version":"v0.6.0","url":"u","notes":"Neu: Freunde"})",
       R"({"available":true,"current":"0.5.4","latest":"v0.6.0","notes":"Neu: Freunde"})"},
      {R"({"version":"0.5.4","url":"u"})", R"({"available":false,"current":"0.5.4","latest":"0.5.4","notes":""})"},
      {R"({"version":"0.5.3","url":"u","notes":null})", R"({"available":false,"current":"0.5.4","latest":"0.5.3","notes":""})"},
      {R"({"version":"0.5.10","url":"u"})", R"({"available":true,"current":"0.5.4","latest":"0.5.10","notes":""})"},
      {R"({"version": 6, "url":"u"})", "JSON-Fehler: invalid type: integer `6`, expected a string"},
      {R"({"url":"u"})", "JSON-Fehler: missing field `version`"},
  };
  // A failing check throws, and its what() text is then compared by prefix just like a successful
  // answer.
  for (const auto& c : cases) {
    up.publish(c.body);
    std::string got;
    try {
      got = to_compact(write_record(updater::check_update()));
    } catch (const std::exception& e) {
      got = e.what();
    }
    EXPECT_TRUE(got.starts_with(c.answer)) << c.body << " -> " << got;
  }

  // A 404 is reported with the full URL that was requested.
  up.srv.route("/download/version.json", FakeResponse::text("not found", 404));
  EXPECT_EQ(error_text([] { updater::check_update(); }),
            "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + up.srv.url("/download/version.json") + ")");
}

// The pieces of an install that runs against a fake executable in a temporary folder.
struct Install {
  UpdateServer& up;
  // `dir` must be declared before `exe`, because `exe` is initialised from dir.path() in member
  // order.
  TempDir dir;
  fs::path exe = dir.path() / "quorlauncher";
  int exits = 0;
  updater::InstallHooks hooks;

  explicit Install(UpdateServer& server) : up(server) {
    spit(exe, "old launcher");
    // The hooks capture `this`, so a copy of an Install would still point its hooks at the
    // original object.
    hooks.executable_path = [this] { return exe; };
    // Counts exit requests instead of ending the test process.
    hooks.exit_app = [this] { ++exits; };
  }
  std::string run() {
    return error_text([this] { updater::install_update(hooks); });
  }
};

TEST(InstallUpdate, RefusesAndLeavesTheLauncherAlone) {
  // Exactly 1 MiB; `small` below is one byte shorter and so falls one byte under the size floor.
  const std::string good = new_launcher(1048576);
  const std::string good_sha = util::sha256_hex(good);
  const std::string small = new_launcher(1048575);
  const std::string small_sha = util::sha256_hex(small);
  const std::string wrong_sha = std::string(64, '0');

  struct Case {
    const char* what;
    std::string version, file, sha, url;  // url "" = the fake's /file
    std::string error;                    // exact, or prefix when it ends with '*'
  };
  // The cases show that a digest of the wrong length is reported as a mismatch rather than as bad
  // format, and that a plain http address is refused even though its file exists.
  const std::vector<Case> cases = {
      {"same version", "0.5.4", good, good_sha, "", "Kein Update verfuegbar."},
      {"older version", "0.5", good, good_sha, "", "Kein Update verfuegbar."},
      {"no digest", "0.6.0", good, "", "", "Update-Manifest ohne SHA-256-Pruefsumme - Abbruch."},
      {"wrong digest", "0.6.0", good, wrong_sha, "",
       "Hash-Verifikation fehlgeschlagen fuer Update (erwartet " + wrong_sha + ", erhalten " + good_sha + ")"},
      {"digest of another length", "0.6.0", good, good_sha + "0", "",
       "Hash-Verifikation fehlgeschlagen fuer Update (erwartet " + good_sha + "0, erhalten " + good_sha + ")"},
      {"one byte short of the floor", "0.6.0", small, upper(small_sha), "", "Update-Datei unplausibel klein - Abbruch."},
      {"plain http elsewhere", "0.6.0", good, good_sha, "http://0.0.0.0:9/file",
       "Update-Adresse ist nicht sicher (nur HTTPS erlaubt): http://0.0.0.0:9/file"},
      {"file missing", "0.6.0", good, good_sha, "/missing", "HTTP-Fehler: HTTP status client error (404 Not Found)*"},
  };
  UpdateServer up;
  // Each case gets a fresh Install and therefore a fresh folder, so leftovers from one case cannot
  // hide in the next.
  for (const auto& c : cases) {
    Install in(up);
    // An empty url means the fake's /file, a leading '/' means that path on the fake, and anything
    // else is used literally. For example, "/missing" has no route, which yields the 404.
    std::string url = c.url.empty() ? in.up.srv.url("/file") : c.url.starts_with("/") ? in.up.srv.url(c.url) : c.url;
    in.up.publish(manifest(c.version, url, c.sha));
    in.up.srv.route("/file", FakeResponse::bytes(c.file));
    auto err = in.run();
    if (c.error.ends_with("*"))
      EXPECT_TRUE(err.starts_with(c.error.substr(0, c.error.size() - 1))) << c.what << ": " << err;
    else
      EXPECT_EQ(err, c.error) << c.what;
    EXPECT_EQ(slurp(in.exe), "old launcher") << c.what;
    EXPECT_EQ(in.exits, 0) << c.what;
    std::vector<std::string> left;
    // Only the launcher may remain, so no new, old or script file may be left behind by a refusal.
    for (auto& e : fs::directory_iterator(in.dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"quorlauncher"}) << c.what;
  }
}

// The hop from the update host to plain http elsewhere used to be requested first and refused
// only after: the request (and whatever it reveals) already reached that host.
TEST(InstallUpdate, ARedirectThatLeavesTlsIsRefusedBeforeItIsSent) {
  const std::string good = new_launcher(1048576);
  UpdateServer up;
  // `elsewhere` would answer both paths, so a request that reached it would succeed; its request
  // count of zero proves the hop was refused before it was sent.
  FakeServer elsewhere;
  elsewhere.route("/file", FakeResponse::bytes(good));
  elsewhere.route("/download/version.json",
                  FakeResponse::json(manifest("0.6.0", up.srv.url("/file"), util::sha256_hex(good))));
  // 0.0.0.0 reaches this machine but is no loopback name: it stands for a host elsewhere.
  const std::string away = "http://0.0.0.0:" + std::to_string(elsewhere.port());
  struct Case {
    const char* what;
    std::string manifest_route, file_route;  // where the update host redirects, "" = answers itself
    std::string refused_url;
  };
  const std::vector<Case> cases = {
      {"download redirected", "", away + "/file", away + "/file"},
      {"manifest redirected", away + "/download/version.json", "", away + "/download/version.json"},
  };
  for (const auto& c : cases) {
    Install in(up);
    // The log is cleared per case so that the count covers only this run.
    elsewhere.clear_log();
    up.publish(manifest("0.6.0", up.srv.url("/file"), util::sha256_hex(good)));
    if (!c.manifest_route.empty()) up.srv.route("/download/version.json", FakeResponse::redirect(c.manifest_route));
    // /file is routed again in every case, so a redirect from the first case cannot carry over
    // into the second.
    up.srv.route("/file", c.file_route.empty() ? FakeResponse::bytes(good) : FakeResponse::redirect(c.file_route));
    EXPECT_EQ(in.run(), "Update-Adresse ist nicht sicher (nur HTTPS erlaubt): " + c.refused_url) << c.what;
    EXPECT_EQ(elsewhere.request_count(), 0u) << c.what << ": the refused hop was requested";
    EXPECT_EQ(slurp(in.exe), "old launcher") << c.what;
    EXPECT_EQ(in.exits, 0) << c.what;
  }
  // A huge address from the manifest is quoted only in part.
  Install in(up);
  const std::string long_url = "http://0.0.0.0:9/" + std::string(100000, 'p');
  up.publish(manifest("0.6.0", long_url, util::sha256_hex(good)));
  // Only the first 300 characters of the 100,000-character address are quoted, followed by an
  // ellipsis.
  EXPECT_EQ(in.run(), "Update-Adresse ist nicht sicher (nur HTTPS erlaubt): " + long_url.substr(0, 300) + "\u2026");
}

TEST(InstallUpdate, ExecutableFolderProblemsAreNamed) {
  const std::string file = new_launcher(1048576);
  UpdateServer up;
  Install in(up);
  in.up.publish(manifest("1.0.0", in.up.srv.url("/file"), util::sha256_hex(file)));
  in.up.srv.route("/file", FakeResponse::bytes(file));

  // A failing path lookup is reported with the system error's own text after the prefix.
  in.hooks.executable_path = []() -> fs::path {
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
  };
  EXPECT_TRUE(in.run().starts_with("Programmpfad nicht ermittelbar: No such file or directory"));

  // A bare file name has no parent folder to download beside.
  in.hooks.executable_path = [] { return fs::path("quorlauncher"); };
  EXPECT_EQ(in.run(), "Programmordner nicht ermittelbar.");

  // Something that a file cannot replace sits where the download goes.
  in.hooks.executable_path = [&] { return in.exe; };
  // Puts a non-empty folder where the new file would be written, so saving the download must fail.
  spit(updater::new_exe_path(in.exe) / "blocker", "x");
  auto err = in.run();
  EXPECT_TRUE(err.starts_with("Update konnte nicht gespeichert werden (" + updater::new_exe_path(in.exe).string() + "): "))
      << err;
  EXPECT_EQ(slurp(in.exe), "old launcher");
  EXPECT_EQ(in.exits, 0);
}

TEST(InstallUpdate, SwapsInTheVerifiedFileAndStartsIt) {
  const std::string file = new_launcher(1048576);
  UpdateServer up;
  Install in(up);
  // An upper-case digest and an extra field are both accepted.
  in.up.publish(manifest("0.6.0", in.up.srv.url("/file"), upper(util::sha256_hex(file)), R"(,"notes":"x")"));
  in.up.srv.route("/file", FakeResponse::bytes(file));

  EXPECT_EQ(in.run(), "(no error)");
  EXPECT_EQ(in.exits, 1);
  EXPECT_EQ(slurp(in.exe), file);
  // The installed file must carry the owner's execute bit.
  EXPECT_TRUE(fs::status(in.exe).permissions() != fs::perms::none &&
              (fs::status(in.exe).permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The old launcher stays as a backup until the new one has started and cleaned up.
  EXPECT_EQ(slurp(updater::old_exe_path(in.exe)), "old launcher");
  EXPECT_FALSE(fs::exists(updater::new_exe_path(in.exe)));
  EXPECT_FALSE(fs::exists(updater::update_script_path(in.exe)));  // the swap needs no script here

  fs::path mark = in.exe.string() + ".started";
  // The new launcher starts on its own, so the test waits up to 600 × 50 ms = 30 s for its mark.
  for (int i = 0; i < 600 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(mark)) << "the new launcher was not started";

  updater::cleanup_after_update(in.exe);
  EXPECT_FALSE(fs::exists(updater::old_exe_path(in.exe)));
  EXPECT_EQ(slurp(in.exe), file);
}

// A verified file that the system cannot start must not cost the player the launcher.
TEST(InstallUpdate, ANewFileThatCannotStartIsRolledBack) {
  // Passes the digest and the size floor but is not an executable, so starting it fails with
  // ENOEXEC; the old file must then be moved back and no backup left.
  const std::string file(1048576, 'x');  // no executable format
  UpdateServer up;
  Install in(up);
  up.publish(manifest("0.6.0", up.srv.url("/file"), util::sha256_hex(file)));
  up.srv.route("/file", FakeResponse::bytes(file));

  EXPECT_EQ(in.run(), "Update-Helfer-Start fehlgeschlagen: Exec format error (os error 8)");
  EXPECT_EQ(in.exits, 0);
  EXPECT_EQ(slurp(in.exe), "old launcher");
  EXPECT_FALSE(fs::exists(updater::old_exe_path(in.exe)));
}

// The paths reach the script as variables, never as its text: cmd reads a script in the
// console's code page, which cannot spell every user's folder.
TEST(UpdateScript, PlainAsciiTextThatTakesThePathsFromVariables) {
  // The .new and .old markers go before the extension.
  EXPECT_EQ(updater::new_exe_path("QuorLauncher.exe"), fs::path("QuorLauncher.new.exe"));
  EXPECT_EQ(updater::old_exe_path("QuorLauncher.exe"), fs::path("QuorLauncher.old.exe"));
  // The script waits about a second via ping, retries the move until the new file is gone (that
  // is, until the running exe has been released), then starts the result and deletes itself
  // through %~f0.
  EXPECT_EQ(updater::update_script_text(),
            "@echo off\r\n"
            ":wait\r\n"
            "ping -n 2 127.0.0.1 >nul\r\n"
            "move /y \"%QUOR_UPDATE_NEW%\" \"%QUOR_UPDATE_EXE%\" >nul 2>&1\r\n"
            "if exist \"%QUOR_UPDATE_NEW%\" goto wait\r\n"
            "start \"\" \"%QUOR_UPDATE_EXE%\"\r\n"
            "del \"%~f0\" >nul 2>&1\r\n");
}

// A clock whose waits take no time; after `release_after` waits it removes `held`, as the
// ending launcher lets go of its file.
class ReleasingClock : public quor::base::TestClock {
 public:
  ReleasingClock(fs::path held, size_t release_after) : held_(std::move(held)), after_(release_after) {}
  // waits() holds every wait so far, so removal happens on exactly the `after_`-th wait.
  void sleep_for(std::chrono::milliseconds d) override {
    TestClock::sleep_for(d);
    if (waits().size() == after_) fs::remove(held_);
  }

 private:
  fs::path held_;
  size_t after_;
};

TEST(Cleanup, RetriesALockedOldFileAndGivesUpInTime) {
  TempDir dir;
  fs::path exe = dir.path() / "quorlauncher";
  spit(exe, "running");
  fs::path old = updater::old_exe_path(exe);

  // Nothing left over: no wait, and the launcher itself is untouched.
  {
    quor::base::TestClock clock;
    updater::cleanup_after_update(exe);
    // With nothing to clean there is no wait and no change.
    EXPECT_TRUE(clock.waits().empty());
    EXPECT_EQ(slurp(exe), "running");
  }

  // An old file that cannot be removed for a while (a folder that is not yet empty refuses
  // removal like a file still held by the ending launcher) is tried again until it goes.
  spit(old / "held", "x");
  spit(updater::new_exe_path(exe), "half");
  spit(updater::update_script_path(exe), "script");
  {
    // The removal succeeds after three waits; 900 ms total means 3 × 300 ms, and the new file and
    // the script are cleared as well.
    ReleasingClock clock(old / "held", 3);
    updater::cleanup_after_update(exe);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(clock.waited(), std::chrono::milliseconds(900));
    EXPECT_FALSE(fs::exists(updater::new_exe_path(exe)));
    EXPECT_FALSE(fs::exists(updater::update_script_path(exe)));
  }

  // One that never goes: ten attempts, then the start goes on without it.
  spit(old / "held", "x");
  {
    quor::base::TestClock clock;
    updater::cleanup_after_update(exe);
    EXPECT_TRUE(fs::exists(old));
    // 3000 ms is ten waits of 300 ms each.
    EXPECT_EQ(clock.waited(), std::chrono::milliseconds(3000));
  }
}

// The endpoints file reaches the child through QUOR_ENDPOINTS_FILE, because the in-process
// override cannot reach another process.
quor::testkit::QuorctlRun quorctl(const fs::path& home, const fs::path& endpoints, const std::string& cmd) {
  return quor::testkit::run_quorctl(home, cmd, "", {{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
}

// The commands as the front end reaches them; only refusals here, since a successful
// install would replace the quorctl binary itself.
TEST(UpdateCommands, EndToEndThroughQuorctl) {
  // The test runs the built binary and cannot run without it.
  ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
  testkit::TempHome home;
  FakeServer srv;
  fs::path endpoints = home.path() / "endpoints.json";
  spit(endpoints, R"({"update":")" + srv.base_url() + "\"}");
  const std::string file = new_launcher(1048576);
  srv.route("/file", FakeResponse::bytes(file));

  // A digest of 64 'a's does not match the file, so the install stops at verification and the
  // quorctl binary is never replaced.
  srv.route("/download/version.json", FakeResponse::json(manifest("0.7.1", srv.url("/file"), std::string(64, 'a'))));
  auto check = quorctl(home.path(), endpoints, "check_update");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.answer, parse_strict(R"({"ok":{"available":true,"current":"0.5.4","latest":"0.7.1","notes":""}})"));

  auto wrong = quorctl(home.path(), endpoints, "install_update");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.answer["error"], "Hash-Verifikation fehlgeschlagen fuer Update (erwartet " + std::string(64, 'a') +
                                       ", erhalten " + util::sha256_hex(file) + ")");

  // The JSON is missing its closing brace, so check_update must fail with status 1 and a JSON
  // error.
  srv.route("/download/version.json", FakeResponse::json("{\"version\":\"0.7.1\""));
  auto bad = quorctl(home.path(), endpoints, "check_update");
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.answer["error"].get<std::string>().starts_with("JSON-Fehler: ")) << bad.answer.dump();
}

}  // namespace
