// A player's walk through the real window in each language and at the smallest and a large
// size, with real key presses where a player would use the keyboard: a copy without a
// Microsoft client id says so on its sign-in screen and the player goes offline; the home
// cards are walked with Tab (open, Edit, Delete, each its own button); the performance set
// against a Modrinth that has none of its mods ends as a failure, never as done, and its note
// stays until Escape. (A pack import needs the desktop's file chooser, which only a player
// answers: the browser tests import on the real core.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "gui_kit.h"
#include "kit/fake_server.h"

using namespace quor;
using namespace guitest;

namespace {

// One run of the walk: the language is written into the config as its locale, the size reaches the
// page as SIZE for test_resize, and the texts become T, the strings the script waits for and
// compares.
struct Walk {
  const char* language;
  int width, height;
  // Matched literally after trimming: buttons by equality, the note, bar and toast by substring,
  // so each entry must read exactly as the page shows it in that locale.
  Json texts;
};

// The "7" in perfNone and perfToast matches the seven mod slugs the test looks for in the failure
// note.
const Json kEnglish = {
    {"note",
     "This copy of QuorLauncher has no Microsoft sign-in: it was built without a Microsoft client id. You can play "
     "offline."},
    {"microsoft", "Sign in with Microsoft"},
    {"offline", "Play offline"},
    {"edit", "Edit"},
    {"delete", "Delete"},
    {"mods", "Mods"},
    {"perfPack", "Perf pack"},
    {"perfNone", "Performance pack: none of 7 installed"},
    {"perfToast", "None of the 7 performance mods could be installed:"},
};
const Json kGerman = {
    {"note",
     "Diese Ausgabe von QuorLauncher hat keine Microsoft-Anmeldung: Sie wurde ohne Microsoft-Client-ID gebaut. Du kannst "
     "offline spielen."},
    {"microsoft", "Mit Microsoft anmelden"},
    {"offline", "Offline spielen"},
    {"edit", "Bearbeiten"},
    {"delete", "Löschen"},
    {"mods", "Mods"},
    {"perfPack", "Perf-Paket"},
    {"perfNone", "Performance-Paket: keine der 7 installiert"},
    {"perfToast", "Keine der 7 Performance-Mods konnte installiert werden:"},
};

// The page side: each step waits for what a player would see before going on.
constexpr const char* kWalk = R"JS(
const sleep = (ms) => new Promise(r => setTimeout(r, ms));
const until = async (what, test, tries = 1200) => {
  for (let i = 0; i < tries; i++) { const v = test(); if (v) return v; await sleep(50); }
  throw new Error('timed out waiting for ' + what + ' on: ' + document.body.innerText.slice(0, 400));
};
const key = (k) => post({ cmd: 'test_key', args: { key: k } });
// The window paints a moment after the page changed: the picture waits for it.
const shot = async (name) => { await sleep(800); await post({ cmd: 'test_screenshot', args: { path: SHOTS + '/' + name + '.png' } }); };
const button = (text, root = document) => [...root.querySelectorAll('button')].find(b => b.innerText.trim() === text);
const name = (el) => (el.getAttribute('aria-label') || el.innerText).replace(/\s+/g, ' ').trim();
const about = (el) => { const id = el.getAttribute('aria-describedby'); return id ? document.getElementById(id)?.textContent.trim() : null; };
const tabTo = async (what, test) => {
  for (let i = 0; i < 60; i++) { if (test(document.activeElement)) return; await key('Tab'); await sleep(20); }
  throw new Error('Tab never reached ' + what + '; the focus is on ' + name(document.activeElement));
};
const out = {};
await post({ cmd: 'test_resize', args: { width: SIZE[0], height: SIZE[1] } });

// The sign-in screen of a copy without Microsoft sign-in; offline with the keyboard.
const note = await until('the note', () => [...document.querySelectorAll('[role=note]')].find(n => n.innerText.includes(T.note)));
out.note = note.innerText.trim();
out.microsoftButtons = [...document.querySelectorAll('button')].filter(b => b.innerText.trim() === T.microsoft).length;
out.alerts = document.querySelectorAll('[role=alert]').length;
await shot('login');
await tabTo('"' + T.offline + '"', (el) => el.tagName === 'BUTTON' && name(el) === T.offline);
await key('Return');
await until('the name field', () => document.activeElement?.tagName === 'INPUT');
await post({ cmd: 'test_key', args: { text: 'Alex' } });
await key('Return');
await until('the home view', () => document.querySelector('[data-profile-id="p1"]'));

// The first card, walked with Tab: three buttons, one after the other.
await tabTo('the first card', (el) => el.matches?.('[data-profile-id="p0"] button.open'));
out.walk = [];
for (let i = 0; i < 4; i++) {
  const el = document.activeElement;
  out.walk.push({ name: name(el), about: about(el) });
  await key('Tab');
  await sleep(20);
}
out.nested = document.querySelectorAll('button button, button [role=button], [role=button] button').length;
await shot('cards');

// The performance set against a Modrinth that has none of its mods.
(await until('the Mods entry', () => [...document.querySelectorAll('nav .entry')].find(e => e.innerText.trim() === T.mods))).click();
(await until('the perf pack button', () => button(T.perfPack))).click();
const bar = await until('the end of the set', () => [...document.querySelectorAll('[data-install-bar]')].find(b => b.innerText.includes(T.perfNone)));
out.perfBar = bar.innerText;
out.perfBarState = bar.dataset.installBar;
const failed = await until('the failure note', () => [...document.querySelectorAll('.toast.error')].find(t => t.innerText.includes(T.perfToast)));
out.perfToast = failed.innerText;
await shot('perf');
// The note that names what failed stays past a passing note's time; Escape closes it.
await sleep(5000);
out.perfStays = failed.isConnected;
await key('Escape');
await until('the note to go', () => !failed.isConnected);
out.closedByEscape = true;
return out;
)JS";

// The fixture supplies home_, tmp_, run and expect_painted; the window runs under Xvfb, so key
// presses and screenshots need no real display.
class PlayerWalk : public WindowUnderXvfb, public ::testing::WithParamInterface<Walk> {};

TEST_P(PlayerWalk, SignInCardsAndPerfPackSayWhatHappened) {
  const Walk& w = GetParam();
  const Json& t = w.texts;
  // Config and profiles go into the data folder before run starts the window, so it opens already
  // in the chosen locale and with both cards.
  const fs::path data = home_ / ".quorlauncher";
  fs::create_directories(data);
  testkit::spit(data / "config.json", to_compact(Json{{"locale", w.language}}));
  Json profiles = Json::array();
  // Two profiles, p0 and p1: the script takes p1's card as the sign that the home view is up, and
  // the Tab walk ends on p1's open button. The "Ü" checks that non-ASCII names survive into labels
  // and descriptions.
  for (int i = 0; i < 2; i++)
    profiles.push_back({{"id", "p" + std::to_string(i)},
                        {"name", i == 0 ? "Fabric Welt Ü" : "Beta"},
                        {"minecraft_version", "1.21.1"},
                        {"loader", "fabric"},
                        {"folder", "F" + std::to_string(i)}});
  testkit::spit(data / "profiles.json", to_compact(profiles));
  testkit::FakeServer modrinth;  // answers 404 to everything: none of the set is there
  // The window reads QUOR_ENDPOINTS_FILE, so its Modrinth requests go to the fake server rather
  // than the public one.
  const fs::path endpoints = tmp_.path() / "endpoints.json";
  testkit::spit(endpoints, to_compact(Json{{"modrinth", modrinth.base_url()}}));
  // Kept in the build folder for a look by eye.
  const fs::path shots = fs::path(QUOR_BUILD_DIR) / "screenshots" / "window" / (std::string("walk-") + w.language);
  fs::create_directories(shots);

  // The harness runs the script as the body of an async function, so the top-level await and
  // return in kWalk work. T, SIZE and SHOTS are defined before kWalk, and SHOTS goes through
  // to_compact so any quotes or backslashes in the path stay valid JavaScript.
  std::string script = std::string(kPost) + "const T = " + to_compact(t) + ";\nconst SIZE = [" + std::to_string(w.width) +
                       ", " + std::to_string(w.height) + "];\nconst SHOTS = " + to_compact(Json(shots.string())) + ";\n" +
                       kWalk;
  // Each until gives up after 1200 tries of 50 ms, that is 60 s, and the walk also sleeps 5 s
  // before Escape, so the limit is raised to 300 s from the harness's 180. A run past the limit
  // reports a timeout and exits with 4.
  Report r = run(script, {{"QUOR_CLIENT_ID", "00000000-0000-0000-0000-000000000000"},
                          {"QUOR_ENDPOINTS_FILE", endpoints.string()},
                          {"QUOR_TEST_TIMEOUT", "300"}});
  const Json& out = r["result"];
  // If the script threw, the harness reports script_error and no result, so this stops the test
  // and prints the raw output.
  ASSERT_TRUE(out.is_object()) << r.raw;
  EXPECT_EQ(out["note"], t["note"]);
  EXPECT_EQ(out["microsoftButtons"], 0) << "a copy without sign-in offers none";
  EXPECT_EQ(out["alerts"], 0) << "nothing failed: the copy simply has no Microsoft sign-in";
  // Each focused button as "name | what describes it".
  std::vector<std::string> walk;
  // about is null when the button has no aria-describedby; it is shown as "-".
  for (const auto& step : out["walk"])
    walk.push_back(step["name"].get<std::string>() + " | " +
                   (step["about"].is_string() ? step["about"].get<std::string>() : "-"));
  const std::string edit = t["edit"], del = t["delete"];
  // The open buttons carry no description; Edit and Delete are described by the card's name, so
  // they say which card they act on. The fourth step proves that Tab leaves the first card for the
  // second card's open button.
  EXPECT_EQ(walk, (std::vector<std::string>{"Fabric Welt Ü MC 1.21.1 | -", edit + " | Fabric Welt Ü",
                                            del + " | Fabric Welt Ü", "Beta MC 1.21.1 | -"}));
  // Zero means the three buttons are siblings, with none inside another button or role=button
  // element.
  EXPECT_EQ(out["nested"], 0);
  // The bar's data-install-bar value, read once its text says none of the mods were installed.
  EXPECT_EQ(out["perfBarState"], "all");
  EXPECT_EQ(out["perfStays"], true);
  EXPECT_EQ(out["closedByEscape"], true);
  // No check mark anywhere in the bar, so no mod is shown as installed.
  EXPECT_EQ(out["perfBar"].get<std::string>().find("✓"), std::string::npos) << out["perfBar"];
  // The failure note names each mod as "slug:" followed by its reason, and all seven must appear.
  for (const char* slug : {"sodium", "lithium", "ferrite-core", "starlight", "entityculling", "immediatelyfast", "modernfix"})
    EXPECT_NE(out["perfToast"].get<std::string>().find(std::string(slug) + ":"), std::string::npos)
        << slug << " in " << out["perfToast"];
  // Passes when the first profile's mods folder is missing or empty: nothing from the failed set
  // was written to disk.
  EXPECT_FALSE(fs::exists(data / "instances" / "F0" / "mods") && !fs::is_empty(data / "instances" / "F0" / "mods"));
  // One picture for each shot() the script took: the sign-in screen, the cards and the failed
  // performance set.
  for (const char* name : {"login", "cards", "perf"}) expect_painted(shots / (std::string(name) + ".png"));
}

// The name generator adds the language code to each test name, giving /en and /de, so the two
// codes must be valid in gtest names.
INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, PlayerWalk,
                         ::testing::Values(Walk{"en", 940, 620, kEnglish}, Walk{"de", 1920, 1080, kGerman}),
                         [](const ::testing::TestParamInfo<Walk>& i) { return std::string(i.param.language); });

}  // namespace
