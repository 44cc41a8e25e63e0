// What the window tests under Xvfb share: running the test build of the program (quorlauncher-test)
// on a fresh X server with a script in its page, the report it prints, and the page-side
// helpers the scripts start with.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "base/json.h"
#include "kit/temp_home.h"

namespace guitest {

namespace testkit = quor::testkit;

namespace fs = std::filesystem;
using quor::Json;

inline bool on_path(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / prog).c_str(), X_OK) == 0) return true;
  return false;
}

struct Report {
  std::map<std::string, Json> items;
  std::string raw;
  int status = -1;
  const Json& operator[](const std::string& k) const {
    static const Json none;
    auto it = items.find(k);
    return it == items.end() ? none : it->second;
  }
};

// Runs the program once in a fresh X server of its own (with a window manager when one is
// there). The server picks a free display itself and names it (-displayfd), so window tests
// run side by side: choosing a number first and starting the server on it afterwards, as
// xvfb-run -a does, lets two tests take the same one.
inline Report run_window(const fs::path& home, const std::string& script, std::map<std::string, std::string> env) {
  fs::path script_file = home.parent_path() / (home.filename().string() + "-script.js");
  testkit::spit(script_file, script);
  const fs::path display_file = home.parent_path() / (home.filename().string() + "-display");
  env["HOME"] = home.string();
  env["QUOR_TEST_SCRIPT"] = script_file.string();
  // WebKit composites through GL, which under Xvfb is Mesa's software rasteriser: by default it
  // splits every frame over a thread per core, which with windows and browsers side by side
  // only contend. Drawing in the calling thread halves a window test's processor time.
  env.try_emplace("LP_NUM_THREADS", "0");
  std::string cmd =
      "sh -c 'd=\"" + display_file.string() +
      "\"; rm -f \"$d\"; Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>\"$d\" >/dev/null 2>&1 & x=$!; "
      "while [ ! -s \"$d\" ] && kill -0 $x 2>/dev/null; do sleep 0.05; done; "
      "[ -s \"$d\" ] || { echo \"Xvfb did not start\"; exit 1; }; "
      "export DISPLAY=:$(cat \"$d\"); "
      "command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 0.3; }; "
      "env";
  for (auto& [k, v] : env) cmd += " " + k + "=\"" + v + "\"";
  cmd += " \"" + std::string(QUOR_BUILD_DIR) +
         "/quorlauncher-test\"; rc=$?; kill $x 2>/dev/null; wait $x 2>/dev/null; exit $rc' 2>&1";
  Report r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.raw.append(buf, n);
  r.status = ::pclose(p);
  std::stringstream lines(r.raw);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("QUOR_TEST ", 0) != 0) continue;
    Json j = Json::parse(line.substr(10));
    for (auto& [k, v] : j.items()) r.items[k] = v;
  }
  return r;
}

// What a run that failed saw, for its failure message: how the program ended, the script's own
// error, why the page's process ended (its end drops the script, and WebKit then answers only
// "Unsupported result type"), the last step the script noted, and the end of the output.
inline std::string what_happened(const Report& r) {
  std::string out = "exit status " + std::to_string(r.status);
  if (!r["timeout"].is_null()) out += "; the run hung and was ended by its time limit";
  if (!r["script_error"].is_null()) out += "; the script ended with: " + r["script_error"].dump();
  if (!r["web_process_ended"].is_null())
    out += "; the page's process " + r["web_process_ended"].get<std::string>() + " (" + r["memory_available_mib"].dump() +
           " MiB of memory were left on the machine)";
  out += "; the last step the script noted: " + (r["note"].is_null() ? std::string("none") : r["note"].dump());
  constexpr size_t kTail = 4000;
  out += "\n--- the end of the output ---\n" + r.raw.substr(r.raw.size() > kTail ? r.raw.size() - kTail : 0);
  return out;
}

class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    home_ = tmp_.path() / "home";
    fs::create_directories(home_);
    icons_ = tmp_.path() / "tmp";
    fs::create_directories(icons_);
  }
  // WebKit's page process now and then aborts on its own heap check ("double free or
  // corruption" in the clean-up of one of its threads as the thread ends; seen in one full test
  // run of three): a fault of the engine that no page script can cause. Such a run goes once
  // more from the home it started with, its end printed; a second crash fails the test.
  Report run(const std::string& script, std::map<std::string, std::string> env = {}) {
    env["TMPDIR"] = icons_.string();
    const fs::path before = tmp_.path() / "home-before-run";
    fs::remove_all(before);
    fs::copy(home_, before, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    Report r = run_window(home_, script, env);
    if (r["web_process_ended"] == "crashed") {
      std::cerr << "The page's process crashed; the run goes once more from the same home. The first run: "
                << what_happened(r) << "\n";
      fs::remove_all(home_);
      fs::rename(before, home_);
      r = run_window(home_, script, env);
    }
    fs::remove_all(before);
    const bool ended_well = r.status == 0 && r["script_error"].is_null() && r["timeout"].is_null();
    EXPECT_TRUE(ended_well) << what_happened(r);
    return r;
  }
  testkit::TempDir tmp_;
  fs::path home_, icons_;
};

// A blank or grey frame has one or two colours; the page's frame has text, buttons and its
// dark background. ImageMagick reads the frame: "<distinct colours> <mean brightness>".
inline void expect_painted(const fs::path& shot) {
  if (!on_path("identify")) GTEST_SKIP() << "ImageMagick (identify) is not installed";
  const std::string cmd = "identify -format '%k %[fx:mean]' '" + shot.string() + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  ::pclose(p);
  std::istringstream in(std::string(buf, n));
  long colours = 0;
  double mean = -1;
  in >> colours >> mean;
  EXPECT_GE(colours, 16) << "the frame looks blank: " << buf;
  EXPECT_GE(mean, 0.0) << buf;
  EXPECT_LT(mean, 0.35) << "the frame is not the page's dark background: " << buf;
}

inline constexpr const char* kPost = "const post = (m) => window.webkit.messageHandlers.quor.postMessage(m);\n";

// Opens the launcher's Mod Creator view (signing in offline first when needed) and answers
// the studio's frame: `studio()` gives {win, doc}; `until` waits for a condition.
inline constexpr const char* kStudio = R"JS(
const until = async (what, test) => {
  // A loaded machine can hold the page back for many seconds; a minute tells slow from never.
  for (let i = 0; i < 1200; i++) { const v = test(); if (v) return v; await new Promise(r => setTimeout(r, 50)); }
  const f = document.querySelector('iframe');
  let inner = '';
  try { inner = f ? f.src + ' | ' + (f.contentDocument ? f.contentDocument.body.innerText.slice(0, 600) : 'no document') : ''; } catch (e) { inner = String(e); }
  throw new Error('timed out waiting for ' + what + ' on: ' + document.body.innerText.slice(0, 300) + ' frame: ' + inner);
};
const byText = (root, sel, text) => [...root.querySelectorAll(sel)].find(e => e.textContent.trim() === text);
const studio = async () => {
  const home = () => [...document.querySelectorAll('h1, h2')].find(e => e.textContent.includes('Your profiles'));
  const start = await until('first screen', () => home() || byText(document, 'button', 'Play offline'));
  if (!home()) {
    start.click();
    const input = await until('name field', () => document.querySelector('input[type=text]'));
    input.value = 'Alex';
    input.dispatchEvent(new Event('input', {bubbles: true}));
    (await until('submit', () => byText(document, 'button', "Let's go"))).click();
    await until('home view', home);
  }
  (await until('nav entry', () => [...document.querySelectorAll('nav .entry')].find(e => e.textContent.includes('Mod Creator')))).click();
  const frame = await until('studio frame', () => document.querySelector('iframe[title="Kilnworks"]'));
  const doc = await until('studio page', () => frame.contentDocument?.querySelector('#root .page') && frame.contentDocument);
  return {win: frame.contentWindow, doc};
};
)JS";

}  // namespace guitest
