// The real window under Xvfb: the test build of the program (quorlauncher-test) loads the
// embedded page, runs a script in it that speaks the page bridge's protocol, and reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/json.h"
#include "gui_kit.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"

using namespace quor;
using namespace guitest;
using testkit::FakeResponse;
using testkit::FakeServer;
using testkit::TempDir;

namespace {

namespace fs = std::filesystem;

// One run checks the booted page, command and shell answers, a message of megabytes, event order,
// window geometry, accent icons and a screenshot.
TEST_F(WindowUnderXvfb, PageCallsCommandsAndShellAndReceivesEventsBeforeTheAnswer) {
  // Only the first bytes of a JPEG; the answer below shows the upper-case .JPG name still maps to
  // image/jpeg.
  fs::path picture = tmp_.path() / "PHOTO.JPG";
  testkit::spit(picture, "\xff\xd8\xff");  // the start of a JPEG
  // The script's return value comes back as the report's result; each post waits for the bridge's
  // answer, an object holding either ok or error.
  std::string script = std::string(kPost) + R"JS(
const out = {};
out.title = document.title;
out.servedLang = (await (await fetch('/index.html')).text()).includes('<html lang="de">');
out.rendered = document.getElementById('app').childElementCount;
out.config = await post({cmd: 'get_config', args: {}});
out.unknown = await post({cmd: 'no_such_command', args: {}});
out.badArgs = await post({cmd: 'set_accent_icon', args: {green: 'yes'}});
out.blue = await post({cmd: 'set_accent_icon', args: {green: false}});
out.image = await post({cmd: 'image_data_uri', args: {path: '__PICTURE__'}});
out.version = await post({shell: 'appVersion'});
out.fileUrl = await post({shell: 'openUrl', url: 'file:///etc/passwd'});
out.relativePath = await post({shell: 'openPath', path: 'relative/x'});
out.unknownShell = await post({shell: 'eval'});
out.drag = await post({shell: 'startDrag'});
// A studio document of megabytes, as JSON text inside the message, and a small call after it.
const doc = JSON.stringify({name: 'Blöcke', text: 'Grüner „Block“ – 方块\n'.repeat(150000)});
const big = post({cmd: 'save_project_to_file', args: {filePath: '__SAVED__', projectJson: doc}});
out.afterBig = await post({cmd: 'get_config', args: {}});
out.bigSave = await big;
for (const cmd of ['test_emit', 'test_emit_sync']) {
  const seen = [];
  const h = (e) => { if (e.detail.event === 'test://tick') seen.push(e.detail.payload); };
  window.addEventListener('quor:event', h);
  const answer = await post({cmd, args: {count: 50}});
  out[cmd] = {answer, seen: seen.slice()};
  window.removeEventListener('quor:event', h);
}
return out;
)JS";
  // Replaces the 11 characters of the placeholder with the picture path; only the first occurrence
  // is replaced, and the script holds one.
  script.replace(script.find("__PICTURE__"), 11, picture.string());
  // A non-ASCII file name inside the data folder of the test home; its folder is created first so
  // the save has somewhere to write.
  const fs::path saved = home_ / ".quorlauncher" / "kilnworks" / "groß.kilnworks";
  fs::create_directories(saved.parent_path());
  // The same for the 9-character save placeholder.
  script.replace(script.find("__SAVED__"), 9, saved.string());
  fs::path shot = tmp_.path() / "shot.png";
  // QUOR_TEST_SCREENSHOT asks the program to write a PNG of the page to shot; the report's
  // screenshot field tells whether it did.
  Report r = run(script, {{"QUOR_TEST_SCREENSHOT", shot.string()}});
  const Json& out = r["result"];
  // Without an object result the other checks would only compare nulls; the raw output shows why.
  ASSERT_TRUE(out.is_object()) << r.raw;

  // The embedded page itself booted.
  EXPECT_EQ(out["title"], "QuorLauncher");
  // Fetching /index.html from the page's own origin returns the page text, which must declare
  // German as its language.
  EXPECT_EQ(out["servedLang"], true);
  EXPECT_GT(out["rendered"].get<int>(), 0);

  EXPECT_EQ(out["config"]["ok"]["accent"], "#1bd96a");
  // An unknown command name gets this exact error object.
  EXPECT_EQ(out["unknown"], Json({{"error", "Command no_such_command not found"}}));
  EXPECT_NE(out["badArgs"]["error"].get<std::string>().find("invalid args `green` for command `set_accent_icon`"),
            std::string::npos);
  // Setting blue answers ok with null and writes the blue icon checked further down.
  EXPECT_EQ(out["blue"], Json({{"ok", nullptr}}));
  // The same JPEG prefix as in the command tests, answered through the real bridge.
  EXPECT_EQ(out["image"], Json({{"ok", "data:image/jpeg;base64,/9j/"}}));
  EXPECT_EQ(out["version"], Json({{"ok", "0.5.4"}}));
  // A file: URL, a relative path and an unknown shell action are refused with an error instead of
  // being carried out.
  EXPECT_TRUE(out["fileUrl"].contains("error"));
  EXPECT_TRUE(out["relativePath"].contains("error"));
  EXPECT_TRUE(out["unknownShell"].contains("error"));
  EXPECT_EQ(out["drag"], Json({{"ok", nullptr}}));  // no button held: nothing to drag

  // The document reached the file as the page sent it, and the call after it was answered.
  EXPECT_EQ(out["bigSave"], Json({{"ok", "Projekt gespeichert: " + saved.string()}}));
  // Rebuilds the 150000 lines the script repeated, so the saved file can be compared byte for byte
  // with the compact JSON of the same document.
  std::string text;
  for (int i = 0; i < 150000; ++i) text += "Grüner „Block“ – 方块\n";
  // EXPECT_TRUE over == keeps a mismatch from printing both multi-megabyte strings.
  EXPECT_TRUE(testkit::slurp(saved) == to_compact(Json{{"name", "Blöcke"}, {"text", text}}));
  // The small get_config sent while the big save was still pending was answered too.
  EXPECT_EQ(out["afterBig"]["ok"]["accent"], "#1bd96a");

  // Events reach the page in emission order and before the command's answer, whether the
  // command ran on the window thread or on a task.
  Json expected = Json::array();
  // 50 ticks were asked for, so the page must have seen 0 through 49 in this order.
  for (int i = 0; i < 50; ++i) expected.push_back(i);
  for (const char* cmd : {"test_emit", "test_emit_sync"}) {
    // seen is copied right after the await, so every tick in it arrived before the command's
    // answer of 50.
    EXPECT_EQ(out[cmd]["answer"], Json({{"ok", 50}})) << cmd;
    EXPECT_EQ(out[cmd]["seen"], expected) << cmd;
  }

  // The window: 1180 x 760, centred, no native frame, never smaller than 940 x 620.
  const Json& geo = r["geometry"];
  ASSERT_TRUE(geo.is_object()) << r.raw;
  EXPECT_EQ(geo["size"], Json({1180, 760}));
  // Centred on the 1920 x 1080 screen the kit starts: (1920 - 1180) / 2 = 370 and (1080 - 760) / 2
  // = 160.
  EXPECT_EQ(geo["position"], Json({(1920 - 1180) / 2, (1080 - 760) / 2}));
  // No native frame: the page draws its own.
  EXPECT_EQ(geo["decorated"], false);
  EXPECT_EQ(geo["background"], "#0a0c14") << "the page's dark background before it paints";
  // after_shrink is the size reported after a shrink; it stops at 940 x 620.
  EXPECT_EQ(r["after_shrink"], Json({940, 620}));

  // The accent icons: green from the setup hook (default accent), blue from the command;
  // the window got a big and a small icon from them.
  EXPECT_EQ(geo["icons"], Json({256, 16}));
  // The icons written into TMPDIR (icons_, which run() sets) must equal the emblem files in the
  // source tree byte for byte.
  EXPECT_EQ(testkit::slurp(icons_ / "quorlauncher-accent-green.ico"),
            testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "src/window/icons/emblem-green.ico"));
  EXPECT_EQ(testkit::slurp(icons_ / "quorlauncher-accent-blue.ico"),
            testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "src/window/icons/emblem-blue.ico"));

  // A screenshot of the page was written, and the page painted into it.
  EXPECT_EQ(r["screenshot"], true);
  std::string png = testkit::slurp(shot);
  ASSERT_GT(png.size(), 24u);
  // The eight-byte PNG signature.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Skips when ImageMagick is absent; otherwise demands at least 16 colours and a dark mean
  // brightness.
  expect_painted(shot);
}

// Both servers answer /ping with a permissive CORS header, so a blocked fetch can only come from
// the page's policy, not from the server.
TEST_F(WindowUnderXvfb, PolicyAllowsOwnAndListedOriginsAndBlocksEverythingElse) {
  FakeServer listed, foreign;
  listed.route("/ping", FakeResponse::text("pong").with_header("Access-Control-Allow-Origin", "*"));
  foreign.route("/ping", FakeResponse::text("pong").with_header("Access-Control-Allow-Origin", "*"));
  foreign.route("/nav", FakeResponse::text("<html>away</html>"));
  fs::path endpoints = tmp_.path() / "endpoints.json";
  // Only the listed server is entered in the endpoints file; the foreign one appears nowhere in
  // the program's configuration.
  testkit::spit(endpoints, R"({"modrinth":")" + listed.base_url() + R"("})");

  std::string script = std::string(kPost) + R"JS(
const out = {};
const attempt = (url) => fetch(url).then(r => r.text()).catch(() => 'blocked');
out.listed = await attempt('__LISTED__/ping');
out.foreign = await attempt('__FOREIGN__/ping');
const own = await fetch('/index.html');
out.ownStatus = own.status;
out.ownType = own.headers.get('content-type');
out.policy = own.headers.get('content-security-policy');
out.missing = (await fetch('/no/such/file.js')).status;
// An inline script must not run.
window.inlineRan = false;
const s = document.createElement('script');
s.textContent = 'window.inlineRan = true;';
document.body.appendChild(s);
await new Promise(r => setTimeout(r, 200));
out.inlineRan = window.inlineRan;
// A script from another origin must not load.
out.foreignScript = await new Promise(res => {
  const e = document.createElement('script');
  e.src = '__FOREIGN__/ping';
  e.onload = () => res('loaded');
  e.onerror = () => res('blocked');
  document.head.appendChild(e);
});
// Pictures: data: URIs show, plain http from elsewhere does not.
const picture = (src) => new Promise(res => {
  const i = new Image();
  i.onload = () => res('loaded');
  i.onerror = () => res('blocked');
  i.src = src;
});
out.dataImage = await picture('data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=');
out.httpImage = await picture('__FOREIGN__/pic.png');
// The page never leaves its origin.
const before = location.href;
location.href = '__FOREIGN__/nav';
await new Promise(r => setTimeout(r, 800));
out.stayed = location.href === before;
return out;
)JS";
  // Replaces every occurrence, since __FOREIGN__ appears several times; each search starts over
  // from the beginning, which ends because the server addresses hold no placeholder.
  for (auto [key, value] :
       {std::pair<std::string, std::string>{"__LISTED__", listed.base_url()}, {"__FOREIGN__", foreign.base_url()}})
    for (size_t at; (at = script.find(key)) != std::string::npos;) script.replace(at, key.size(), value);

  // QUOR_ENDPOINTS_FILE points the program at this endpoints file, and the listed server's origin
  // is then expected in the policy.
  Report r = run(script, {{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << r.raw;
  EXPECT_EQ(out["listed"], "pong");
  EXPECT_EQ(out["foreign"], "blocked");
  EXPECT_EQ(out["ownStatus"], 200);
  EXPECT_EQ(out["ownType"], "text/html; charset=utf-8");
  std::string policy = out["policy"].is_string() ? out["policy"].get<std::string>() : "";
  // Checks that the policy starts with this text; the listed origins follow after connect-src
  // 'self'.
  EXPECT_EQ(
      policy.rfind("default-src 'self'; img-src 'self' asset: https://asset.localhost https: data:; connect-src 'self' ", 0),
      0u)
      << policy;
  EXPECT_NE(policy.find(listed.base_url()), std::string::npos);
  // A missing file of the page's own answers 404 instead of failing the fetch.
  EXPECT_EQ(out["missing"], 404);
  // The policy stops the inline script, so the flag is still false after 200 ms.
  EXPECT_EQ(out["inlineRan"], false);
  EXPECT_EQ(out["foreignScript"], "blocked");
  EXPECT_EQ(out["dataImage"], "loaded");
  // The policy allows https: and data: pictures but not plain http from another origin.
  EXPECT_EQ(out["httpImage"], "blocked");
  // The navigation away was refused; the page kept its address 800 ms later.
  EXPECT_EQ(out["stayed"], true);
  // Counted on the servers themselves: one fetch reached the listed server, and the fetch, script,
  // picture and navigation meant for the foreign one never left the page.
  EXPECT_EQ(listed.request_count(), 1u);
  EXPECT_EQ(foreign.request_count(), 0u) << "a blocked request reached the foreign origin";
}

// An xdg-open first on PATH appends each argument it gets to a log, so the test sees which
// addresses the program passed on.
TEST_F(WindowUnderXvfb, OnlyBrowserAddressesAndAbsolutePathsReachTheDesktopOpener) {
  // A stand-in for the desktop opener records what it was asked to open.
  fs::path bin = tmp_.path() / "bin", log = tmp_.path() / "opened.log";
  testkit::spit(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.string() + "'\n");
  // owner_all gives the owner execute permission, which the shell needs to run the script.
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::string script = std::string(kPost) + R"JS(
const out = {};
out.url = await post({shell: 'openUrl', url: 'https://example.org/x'});
out.mail = await post({shell: 'openUrl', url: 'mailto:player@example.org'});
out.file = await post({shell: 'openUrl', url: 'file:///etc/passwd'});
out.path = await post({shell: 'openPath', path: '/tmp/some folder'});
out.pathUrl = await post({shell: 'openPath', path: 'https://example.org/project'});
out.pathScheme = await post({shell: 'openPath', path: 'smb://server/share'});
// Links that want a new window go to the opener; the page itself never leaves. The clicks
// are real mouse events (a script's click opens no window).
const link = async (href, target, ctrl) => {
  const a = document.createElement('a');
  a.href = href;
  a.textContent = 'link';
  if (target) a.target = target;
  a.style.cssText = 'position:fixed;left:300px;top:300px;width:200px;height:60px;display:block;z-index:99999;background:#fff';
  document.body.appendChild(a);
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  await post({cmd: 'test_click', args: {x: 400, y: 330, ctrl}});
  await new Promise(r => setTimeout(r, 300));
  a.remove();
};
await link('https://example.org/blank', '_blank', false);
await link('file:///etc/passwd', '_blank', false);
await link('https://example.org/ctrl', '', true);
await new Promise(r => setTimeout(r, 1500));
out.stayed = location.protocol === 'quor:';
return out;
)JS";
  // The recording opener's folder goes first in PATH, so it is found before any installed one.
  Report r = run(script, {{"PATH", bin.string() + ":" + std::getenv("PATH")}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << r.raw;
  // openUrl accepts https and mailto; openPath accepts an absolute path and an https address.
  for (const char* k : {"url", "mail", "path", "pathUrl"}) EXPECT_EQ(out[k], Json({{"ok", nullptr}})) << k;
  // A file: URL through openUrl and an smb: address through openPath are refused.
  for (const char* k : {"file", "pathScheme"}) EXPECT_TRUE(out[k].contains("error")) << k;
  EXPECT_EQ(out["stayed"], true);
  std::string opened = fs::exists(log) ? testkit::slurp(log) : "";
  // The log must hold each allowed address, including the two links clicked with target _blank or
  // with Ctrl held.
  for (const char* want : {"https://example.org/x\n", "mailto:player@example.org\n", "/tmp/some folder\n",
                           "https://example.org/project\n", "https://example.org/blank\n", "https://example.org/ctrl\n"})
    EXPECT_NE(opened.find(want), std::string::npos) << want << " in:\n" << opened;
  // Neither the file: link clicked with _blank nor the refused calls reached the opener.
  EXPECT_EQ(opened.find("file:"), std::string::npos) << opened;
  EXPECT_EQ(opened.find("smb:"), std::string::npos) << opened;
}

// "Close launcher after the game starts": hidden while a game runs, back when the last ends;
// with the setting off the window stays. The page keeps answering while hidden.
TEST_F(WindowUnderXvfb, WindowHidesWhilePlayingWhenTheSettingAsks) {
  // settle asks for visibility up to 50 times, 100 ms apart, and returns the last ok value, so
  // playing and ended are plain booleans while settingOff is the whole answer.
  std::string script = std::string(kPost) + R"JS(
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const visible = () => post({cmd: 'test_window_visible', args: {}});
const settle = async (want) => { for (let i = 0; i < 50 && (await visible()).ok !== want; i++) await sleep(100); return (await visible()).ok; };
const out = {};
await post({cmd: 'test_game_started', args: {close_on_launch: false}});
await sleep(300);
out.settingOff = await visible();
await post({cmd: 'test_last_game_ended', args: {}});
await post({cmd: 'test_game_started', args: {close_on_launch: true}});
out.playing = await settle(false);
await post({cmd: 'test_last_game_ended', args: {}});
out.ended = await settle(true);
return out;
)JS";
  Report r = run(script, {});
  ASSERT_TRUE(r["result"].is_object()) << r.raw;
  // With the setting off, the window is still visible 300 ms after the game started.
  EXPECT_EQ(r["result"]["settingOff"], Json({{"ok", true}}));
  // Hidden while the game started with the setting on runs, then shown again once the last game
  // ended.
  EXPECT_EQ(r["result"]["playing"], false);
  EXPECT_EQ(r["result"]["ended"], true);
}

// Two runs from the same home: the first stores a value, the second, a new program, reads it back.
TEST_F(WindowUnderXvfb, PageStorageSurvivesARestart) {
  // The 300 ms wait gives the page time to write its storage before the run ends.
  run("localStorage.setItem('quor.test', 'kept'); await new Promise(r => setTimeout(r, 300)); return 1;");
  Report r = run("return localStorage.getItem('quor.test');");
  EXPECT_EQ(r["result"], "kept") << r.raw;
  // The page's storage lives under the data folder in the test home.
  EXPECT_TRUE(fs::exists(home_ / ".quorlauncher" / "webview"));
}

// When the page's process ends under a script, WebKit answers the script only with
// "Unsupported result type": the failure says that the process ended, why, and the last step
// the script had reached.
TEST_F(WindowUnderXvfb, ARunWhosePageProcessEndsSaysSo) {
  // run_window instead of run(): this run is meant to end badly, and run() would fail the test on
  // that end. The end-page-process post is not awaited and the last await never resolves, so
  // QUOR_TEST_TIMEOUT of 60 seconds bounds the run.
  Report r = run_window(home_,
                        std::string(kPost) +
                            "await post({cmd: 'test_note', args: {text: 'the step before'}});\n"
                            "post({cmd: 'test_end_page_process', args: {}});\n"
                            "await new Promise(() => {});\n",
                        {{"TMPDIR", icons_.string()}, {"QUOR_TEST_TIMEOUT", "60"}});
  EXPECT_EQ(r["web_process_ended"], "was ended by the program") << r.raw;
  EXPECT_TRUE(r["memory_available_mib"].is_number()) << r.raw;
  // what_happened must name the reason for the end and the last note the script posted before it.
  const std::string said = what_happened(r);
  for (const char* part :
       {"the page's process was ended by the program", "the last step the script noted: \"the step before\""})
    EXPECT_NE(said.find(part), std::string::npos) << said;
}

TEST_F(WindowUnderXvfb, WindowOpensWhenTheDataFolderCannotBeCreated) {
  // HOME is a file: the data folder cannot exist, the window opens all the same.
  fs::path file_home = tmp_.path() / "home-is-a-file";
  // HOME is a regular file, so HOME/.quorlauncher cannot be created.
  testkit::spit(file_home, "x");
  // run() always runs from home_, so a different home needs run_window itself.
  Report r = run_window(file_home, "return document.title;", {{"TMPDIR", icons_.string()}});
  EXPECT_EQ(r["result"], "QuorLauncher") << r.raw;
  // The window still opens at its usual size.
  EXPECT_EQ(r["geometry"]["size"], Json({1180, 760})) << r.raw;
}

}  // namespace

// The real page in the real window: a player signs in offline and lands in the frame.
TEST_F(WindowUnderXvfb, OfflineSignInLeadsToTheFrame) {
  // Sign-in goes through the page's own buttons and an input event, as a player's would; until
  // polls every 50 ms for up to a minute.
  std::string script = std::string(kPost) + R"JS(
const until = async (what, test) => {
  for (let i = 0; i < 1200; i++) { const v = test(); if (v) return v; await new Promise(r => setTimeout(r, 50)); }
  throw new Error('timed out waiting for ' + what);
};
const byText = (sel, text) => [...document.querySelectorAll(sel)].find(e => e.textContent.trim() === text);
(await until('sign-in screen', () => byText('button', 'Play offline'))).click();
const input = await until('name field', () => document.querySelector('input[type=text]'));
input.value = 'Alex';
input.dispatchEvent(new Event('input', {bubbles: true}));
(await until('submit', () => byText('button', "Let's go"))).click();
await until('home view', () => [...document.querySelectorAll('h1, h2')].find(e => e.textContent.includes('Your profiles')));
const out = {};
out.accountShown = document.body.innerText.includes('Alex');
out.active = await post({cmd: 'get_active_account', args: {}});
return out;
)JS";
  fs::path shot = tmp_.path() / "frame.png";
  Report r = run(script, {{"QUOR_TEST_SCREENSHOT", shot.string()}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << r.raw;
  EXPECT_EQ(out["accountShown"], true);
  // The core reports the name typed on the page as the active offline account.
  EXPECT_EQ(out["active"]["ok"]["name"], "Alex");
  EXPECT_EQ(out["active"]["ok"]["kind"], "offline");
  // The sign-in wrote the accounts file into the data folder.
  EXPECT_TRUE(fs::exists(home_ / ".quorlauncher" / "accounts.json"));
  EXPECT_EQ(r["screenshot"], true);
  expect_painted(shot);
}

// The studio in the real window: the Mod Creator view frames it, a project made there is in
// the studio's storage after a restart, and the studio reaches the core from its frame.
TEST_F(WindowUnderXvfb, ModCreatorShowsTheStudioAndKeepsAProjectAcrossARestart) {
  // kStudio brings until, byText and studio(), which signs in when needed and opens the Mod
  // Creator frame.
  std::string helpers = std::string(kPost) + kStudio;
  std::string first = helpers + R"JS(
const {win, doc} = await studio();
const out = {title: doc.title, lang: doc.documentElement.lang};
(await until('create button', () => byText(doc, 'button', 'Projekt erstellen') || byText(doc, 'button', 'Neues Projekt'))).click();
const fill = (id, value) => { const e = doc.getElementById(id); e.value = value; e.dispatchEvent(new win.Event('input', {bubbles: true})); };
await until('dialog', () => doc.getElementById('c-name'));
fill('c-name', 'Window Mod');
fill('c-modid', 'Window Mod');
fill('c-author', 'Alex');
(await until('enabled', () => { const b = byText(doc, 'button', 'Erstellen'); return b && !b.disabled && b; })).click();
await until('workspace', () => byText(doc, 'h2', 'Übersicht'));
out.env = await win.webkit?.messageHandlers?.quor?.postMessage({cmd: 'kilnworks_environment', args: {}}) ?? 'no bridge in the frame';
await new Promise(r => setTimeout(r, 500));
out.stored = JSON.parse(win.localStorage.getItem('kilnworks-storage')).state.projects.map(p => [p.name, p.modId]);
return out;
)JS";
  // The first run makes a project; the second run below, from the same home, must find it again.
  Report r1 = run(first);
  const Json& out = r1["result"];
  ASSERT_TRUE(out.is_object()) << r1.raw;
  EXPECT_EQ(out["title"], "Kilnworks - Minecraft Mod Creator");
  EXPECT_EQ(out["lang"], "en");
  // The mod id typed as "Window Mod" is stored as "windowmod", lowercased and without the space.
  EXPECT_EQ(out["stored"], Json::parse(R"([["Window Mod", "windowmod"]])"));
  // The frame reached the core through the bridge and got the same data folder as the launcher.
  EXPECT_EQ(out["env"]["ok"]["dataDir"], (home_ / ".quorlauncher").string()) << out["env"];

  std::string second = helpers + R"JS(
const {doc} = await studio();
await until('workspace', () => byText(doc, 'h2', 'Übersicht'));
return {name: doc.querySelector('header .name')?.textContent.trim()};
)JS";
  // A new program from the same home opens the project straight into its workspace, read back from
  // the frame's storage.
  Report r2 = run(second);
  EXPECT_EQ(r2["result"]["name"], "Window Mod") << r2.raw;
}

// The gameplay, GUI and code editors in the real window: a recipe, a GUI screen from a
// template and a procedure are made through the page and land in the studio's storage.
TEST_F(WindowUnderXvfb, StudioGameplayGuiAndProcedureEditorsSaveInTheRealWindow) {
  // Each editor is reached through its tab in the frame's nav; neu finds the header whose h3
  // starts with the section name and returns its first button.
  std::string script = std::string(kPost) + kStudio + R"JS(
const {win, doc} = await studio();
const fill = (e, value) => { e.value = value; e.dispatchEvent(new win.Event('input', {bubbles: true})); };
const enabled = (text) => () => { const b = byText(doc, 'button', text); return b && !b.disabled && b; };
const neu = (section) => () => [...doc.querySelectorAll('header')].find(h => h.querySelector('h3')?.textContent.startsWith(section))?.querySelector('button');
const tab = async (label) => (await until(label, () => doc.querySelector(`nav button[aria-label="${label}"]`))).click();
(await until('create button', () => byText(doc, 'button', 'Projekt erstellen') || byText(doc, 'button', 'Neues Projekt'))).click();
await until('dialog', () => doc.getElementById('c-name'));
fill(doc.getElementById('c-name'), 'Gameplay Mod');
fill(doc.getElementById('c-modid'), 'gameplay');
fill(doc.getElementById('c-author'), 'Alex');
(await until('create', enabled('Erstellen'))).click();
await until('workspace', () => byText(doc, 'h2', 'Übersicht'));

await tab('Gameplay');
(await until('new recipe', neu('Rezepte'))).click();
fill(await until('recipe name', () => doc.getElementById('re-name')), 'Window Recipe');
fill(doc.querySelector('input[aria-label="Ergebnis"]'), 'gameplay:gem');
(await until('save recipe', enabled('Speichern'))).click();

await until('back in the project', neu('Rezepte'));
await tab('GUI');
(await until('new screen', neu('GUI Screens'))).click();
fill(await until('screen name', () => doc.getElementById('gs-name')), 'Window Gui');
byText(doc, 'button', 'Ofen-Layout').click();
(await until('save screen', enabled('Speichern'))).click();

await until('back in the project', neu('GUI Screens'));
await tab('Prozeduren');
(await until('new procedure', () => byText(doc, 'button', 'Neue Prozedur'))).click();
(await until('add action', () => byText(doc, 'button', '+ Hinzufügen'))).click();
await new Promise(r => setTimeout(r, 500));
const p = JSON.parse(win.localStorage.getItem('kilnworks-storage')).state.currentProject;
return {
  recipes: p.recipes.map(r => [r.name, r.type, r.result, r.pattern.length]),
  screens: p.guiScreens.map(g => [g.name, g.elements.length]),
  classes: p.customClasses.map(c => [c.packageSuffix, c.code.includes('sendSystemMessage')]),
};
)JS";
  Report r = run(script);
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << r.raw;
  // The name "Window Recipe" is stored as window_recipe, a shaped crafting recipe with three
  // pattern rows.
  EXPECT_EQ(out["recipes"], Json::parse(R"([["window_recipe", "crafting_shaped", "gameplay:gem", 3]])"));
  // The Ofen-Layout template gives the screen six elements.
  EXPECT_EQ(out["screens"], Json::parse(R"([["window_gui", 6]])"));
  // Adding an action makes a class in the procedures package whose code calls sendSystemMessage.
  EXPECT_EQ(out["classes"], Json::parse(R"([["procedures", true]])"));
}

// The browser tests' layout tour in the real window: its page is the launcher's with the
// tour's fake core loaded before the page's own script.
static fs::path layout_tour_pages(const fs::path& pages) {
  // Builds a folder holding layout.html and layout-tour.js, which the tests load under /__test/
  // through QUOR_TEST_PAGES; returns an empty path when the built index.html has no head tag.
  fs::create_directories(pages);
  std::string tour = testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "tests/web/lib/layout-check.js") +
                     testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "tests/web/lib/layout-tour.js");
  // Erasing the 7 characters of "export " turns the exported functions into plain globals, since
  // layout.html loads the file as a classic script; each search starts over and ends once no
  // "export function" is left.
  for (size_t at; (at = tour.find("export function")) != std::string::npos;) tour.erase(at, 7);
  // The two calls install the check and the tour as soon as the script runs, starting in English.
  testkit::spit(pages / "layout-tour.js", tour + "\ninstallLayoutCheck();\ninstallLayoutTour({ locale: 'en' });\n");
  std::string index = testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "web/launcher/dist/index.html");
  const size_t head = index.find("<head>");
  // Callers treat the empty path as a failure.
  if (head == std::string::npos) return {};
  // The page's relative addresses (the studio's frame) resolve as on the real page.
  index.insert(head + 6, "<base href=\"/\"><script src=\"/__test/layout-tour.js\"></script>");
  testkit::spit(pages / "layout.html", index);
  return pages;
}

// Steps the tour through a list of screens and collects the faults it measures. On a loaded
// machine WebKitGTK can be measured while it still lays out a screen's pictures; a fault
// counts when it is still there a second later (what the tour noted while stepping, such as a
// jumping head card or a dialog that Escape leaves open, counts at once).
constexpr const char* kTourPass = R"JS(
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const until = async (what, test, ms = 30000) => {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) { const v = test(); if (v) return v; }
  throw new Error(`timed out after ${ms / 1000} s waiting for ${what}; the window is ${innerWidth}x${innerHeight} and shows: ` +
                  document.body.innerText.replace(/\s+/g, ' ').slice(0, 300));
};
const tour = await until('the tour', () => document.querySelector('.sidebar [data-view]') && window.__tour);
const faults = [];
let screens = 0;
const noted = (f) => /the head card|Escape|focus does not return/.test(f);
const pass = async (label, steps) => {
  for (const step of steps) {
    const started = Date.now();
    await tour.go(step);
    let found = tour.check();
    if (found.length) {
      await sleep(1000);
      const again = tour.check();
      found = found.filter((f) => noted(f) || again.includes(f));
    }
    for (const f of found) faults.push(label + ' ' + step + ': ' + f);
    screens++;
    await post({ cmd: 'test_note', args: { text: label + ' ' + step + ' ' + (Date.now() - started) + ' ms' } });
  }
};
const size = async (w, h) => {
  await post({ cmd: 'test_resize', args: { width: w, height: h } });
  await until('size ' + w + 'x' + h, () => innerWidth === w && innerHeight === h);
};
const maximise = async () => {
  await post({ cmd: 'window_toggle_maximize', args: {} });
  const maximised = await until('maximised', () => innerWidth > 1180, 3000).catch(() => false);
  if (!maximised) await post({ cmd: 'test_resize', args: { width: 1920, height: 1080 } });
  await until('a large window', () => innerWidth > 1180);
  return !!maximised;
};
)JS";

// Every launcher screen at the smallest and the usual window size in both languages and
// maximised, measured by WebKitGTK itself.
TEST_F(WindowUnderXvfb, EveryScreenHoldsItsLayoutInTheRealWindow) {
  fs::path pages = layout_tour_pages(tmp_.path() / "pages");
  ASSERT_FALSE(pages.empty());
  std::string script = std::string(kPost) + kTourPass + R"JS(
const steps = tour.steps().filter((s) => s !== 'login');
for (const [w, h] of [[940, 620], [1180, 760]]) {
  await size(w, h);
  for (const lang of ['en', 'de']) {
    await tour.setLocale(lang);
    await pass(w + 'x' + h + ' ' + lang, steps);
  }
}
const maximised = await maximise();
await pass('maximised de', steps);
await pass('de', ['login']);
return { faults: faults.slice(0, 80), count: faults.length, screens, steps, maximised };
)JS";
  // Kept in the build folder's screenshots folder instead of the temp folder, so it outlasts the
  // test.
  fs::path shot = fs::path(QUOR_BUILD_DIR) / "screenshots" / "window-layout-signin.png";
  fs::create_directories(shot.parent_path());
  // Five walks take a few minutes on a loaded machine; the limit only catches a hung page.
  Report r = run(script, {{"QUOR_TEST_PAGES", pages.string()},
                          {"QUOR_TEST_START", "/__test/layout.html"},
                          {"QUOR_TEST_TIMEOUT", "540"},
                          {"QUOR_TEST_SCREENSHOT", shot.string()}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << "the script's result: " << out.dump().substr(0, 2000);
  // At most 80 faults are returned; count says how many there were.
  EXPECT_EQ(out["faults"], Json::array()) << out["count"];
  // Four passes (two sizes times two languages) and the maximised one go over every step but
  // login, and the login pass adds one: with at least 13 such steps that is 5 * 13 + 1 screens.
  EXPECT_GE(out["screens"].get<int>(), 5 * 13 + 1) << out["steps"];
  EXPECT_EQ(r["screenshot"], true);
}

// Every studio screen (its views, editors and dialogs in the Mod Creator view's frame, with
// the tour's awkward project) at the smallest and the usual window size and maximised, one
// walk per test. The studio's texts are German only; the launcher's walk covers both languages
// of the frame around it.
class StudioLayoutInTheRealWindow : public WindowUnderXvfb, public ::testing::WithParamInterface<std::string> {};

TEST_P(StudioLayoutInTheRealWindow, EveryStudioScreenHoldsItsLayout) {
  fs::path pages = layout_tour_pages(tmp_.path() / "pages");
  ASSERT_FALSE(pages.empty());
  // One of "940x620", "1180x760" or "maximised"; it becomes the script constant SIZE and names the
  // screenshot.
  const std::string size = GetParam();
  // SIZE "940x620" splits into 940 and 620 for size(); "maximised" calls maximise(), which resizes
  // to 1920 x 1080 when the window has not grown past 1180 wide within 3 seconds.
  std::string script = std::string(kPost) + kTourPass + "const SIZE = '" + size + "';\n" + R"JS(
if (SIZE === 'maximised') await maximise();
else await size(...SIZE.split('x').map(Number));
// The finished export and the failed build are left to the browser tests: exporting the
// tour's large project blocks this test window's page for minutes on a loaded machine.
const steps = tour.studioSteps().filter((s) => !/^studio:(export-done|build-jar-failed)$/.test(s));
await pass(SIZE, steps);
return { faults: faults.slice(0, 80), count: faults.length, screens, steps };
)JS";
  fs::path shot = fs::path(QUOR_BUILD_DIR) / "screenshots" / ("window-layout-studio-" + size + ".png");
  fs::create_directories(shot.parent_path());
  Report r = run(script, {{"QUOR_TEST_PAGES", pages.string()},
                          {"QUOR_TEST_START", "/__test/layout.html"},
                          {"QUOR_TEST_TIMEOUT", "540"},
                          {"QUOR_TEST_SCREENSHOT", shot.string()}});
  const Json& out = r["result"];
  ASSERT_TRUE(out.is_object()) << "the script's result: " << out.dump().substr(0, 2000);
  EXPECT_EQ(out["faults"], Json::array()) << out["count"];
  // At least 40 studio screens in the one pass.
  EXPECT_GE(out["screens"].get<int>(), 40) << out["steps"];
  EXPECT_EQ(r["screenshot"], true);
}

// One test per size, each with its own program run and screenshot.
INSTANTIATE_TEST_SUITE_P(Sizes, StudioLayoutInTheRealWindow, ::testing::Values("940x620", "1180x760", "maximised"));
