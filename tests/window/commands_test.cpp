// Window commands, accent icon and picture data URIs, through the command list as the page
// calls them (with a stand-in window) and through the helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge.h"
#include "base/endpoints.h"
#include "base/error.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "window/window_commands.h"

namespace quor::window {
// Fills a registry with the window commands; call() builds a new registry with it for every
// command it sends.
void register_commands(app::Registry& r);
}

using namespace quor;
using namespace quor::window;
namespace fs = std::filesystem;
using testkit::TempDir;

namespace {

// Records what the commands ask of the window.
class FakeWindow : public platform::Window {
 public:
  // Starts false; a test can set it to nullopt to act as a window system that cannot report its
  // state, and maximize() and unmaximize() then leave it nullopt.
  std::optional<bool> maximized = false;
  // Names of the window actions in the order the commands asked for them, compared as whole lists,
  // so an extra call fails a case too.
  std::vector<std::string> calls;
  // Every icon file handed to the window, in call order; stays empty when a command sets no icon.
  std::vector<fs::path> icon_files;

  std::string label() const override { return "main"; }
  void minimize() override { calls.push_back("minimize"); }
  void close() override { calls.push_back("close"); }
  std::optional<bool> is_maximized() override { return maximized; }
  void maximize() override {
    calls.push_back("maximize");
    // Only a known state is flipped: with nullopt the test of the optional is false, so the window
    // goes on reporting that it cannot say.
    if (maximized) maximized = true;
  }
  void unmaximize() override {
    calls.push_back("unmaximize");
    if (maximized) maximized = false;
  }
  void hide() override { calls.push_back("hide"); }
  void show() override { calls.push_back("show"); }
  void set_icons_from_file(const fs::path& f) override { icon_files.push_back(f); }
  void set_program_icons() override { calls.push_back("program_icons"); }
};

using quor::testkit::ScopedEnv;

// What a command reported through its callback: ok tells success from error, value holds the
// result or the error text.
struct Answer {
  bool ok;
  Json value;
};

// Sends one command the way the page does, through a registry, dispatcher and state built fresh
// for this call, so nothing a command keeps in memory carries over between calls; only files and
// environment variables persist.
Answer call(const std::string& cmd, const Json& args, std::shared_ptr<platform::Window> window) {
  app::Registry r;
  window::register_commands(r);
  app::Dispatcher d(std::move(r), std::make_shared<app::AppState>(), std::make_shared<base::NullSink>());
  // Preset to a failure with null, so a command that never calls back reads as not ok.
  Answer a{false, nullptr};
  // invoke returns false for an unknown command name; the callback copies the answer into a before
  // call() returns it.
  bool found = d.invoke(cmd, args, std::move(window), [&](bool ok, const Json& v) { a = {ok, v}; });
  EXPECT_TRUE(found) << cmd;
  return a;
}

// Each command acts on the window it was sent with, makes exactly the listed window calls and
// answers ok with null.
TEST(WindowCommands, ActOnTheCallingWindowAndAnswerNull) {
  struct Case {
    const char* cmd;
    std::optional<bool> maximized_before;
    std::vector<std::string> calls;
  } cases[] = {
      {"window_minimize", false, {"minimize"}},
      {"window_close", false, {"close"}},
      {"window_toggle_maximize", false, {"maximize"}},
      {"window_toggle_maximize", true, {"unmaximize"}},
      // A window system that cannot say is asked to maximise.
      {"window_toggle_maximize", std::nullopt, {"maximize"}},
  };
  for (auto& c : cases) {
    auto w = std::make_shared<FakeWindow>();
    w->maximized = c.maximized_before;
    // The shared pointer is copied into call(), so w can still be read after the dispatcher is
    // gone.
    Answer a = call(c.cmd, Json::object(), w);
    EXPECT_TRUE(a.ok) << c.cmd;
    EXPECT_TRUE(a.value.is_null()) << c.cmd;
    EXPECT_EQ(w->calls, c.calls) << c.cmd;
  }
}

// Calls the helper directly on a window on the stack, without the dispatcher: from false the state
// goes true and back to false, from true it goes false and back to true.
TEST(WindowCommands, ToggleMaximizeTwiceRestoresTheFirstState) {
  for (bool start : {false, true}) {
    FakeWindow w;
    w.maximized = start;
    toggle_maximize(w);
    EXPECT_EQ(w.maximized, !start);
    toggle_maximize(w);
    EXPECT_EQ(w.maximized, start);
  }
}

// TMPDIR points at an empty folder, so fs::is_empty at the end shows that set_accent_icon without
// a window wrote no icon file.
TEST(WindowCommands, WithoutAWindowTheyAnswerNullAndDoNothing) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.path().string());
  for (const char* cmd : {"window_minimize", "window_close", "window_toggle_maximize"}) {
    Answer a = call(cmd, Json::object(), nullptr);
    EXPECT_TRUE(a.ok && a.value.is_null()) << cmd;
  }
  Answer a = call("set_accent_icon", Json{{"green", true}}, nullptr);
  EXPECT_TRUE(a.ok && a.value.is_null());
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// Green then blue on one window: each call writes its own file in TMPDIR and hands that file to
// the window.
TEST(AccentIcon, WritesTheChosenEmblemAndSetsItOnTheWindow) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.path().string());
  auto w = std::make_shared<FakeWindow>();
  ASSERT_TRUE(call("set_accent_icon", Json{{"green", true}}, w).ok);
  ASSERT_TRUE(call("set_accent_icon", Json{{"green", false}}, w).ok);

  fs::path green = tmp.path() / "quorlauncher-accent-green.ico", blue = tmp.path() / "quorlauncher-accent-blue.ico";
  // One icon file per call, in call order: green first, then blue.
  EXPECT_EQ(w->icon_files, (std::vector<fs::path>{green, blue}));
  // Blue after green leaves the green file where it was.
  EXPECT_EQ(testkit::slurp(green), std::string(accent_emblem(true).bytes));
  EXPECT_EQ(testkit::slurp(blue), std::string(accent_emblem(false).bytes));
  // Without this, the two comparisons above could pass with one emblem written twice.
  EXPECT_NE(accent_emblem(true).bytes, accent_emblem(false).bytes);
}

TEST(AccentIcon, EmblemsAreIconFilesWithTheFiveSizes) {
  for (bool green : {true, false}) {
    std::string_view ico = accent_emblem(green).bytes;
    // An icon file starts with a six-byte header and one sixteen-byte directory entry per image,
    // so five entries need at least 86 bytes before their widths can be read.
    ASSERT_GE(ico.size(), 6u + 5 * 16);
    EXPECT_EQ(ico.substr(0, 6), std::string_view("\0\0\1\0\5\0", 6));
    std::vector<int> widths;
    // The width byte of entry i sits at 6 + 16 * i; the icon format stores a width of 256 as 0, so
    // 0 is mapped back, giving 16, 32, 48, 64 and 256.
    for (int i = 0; i < 5; ++i) widths.push_back(uint8_t(ico[6 + 16 * i]) ? uint8_t(ico[6 + 16 * i]) : 256);
    EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 64, 256}));
  }
}

// TMPDIR is first a regular file and then a folder that does not exist; both times the command
// answers ok with null and sets no icon.
TEST(AccentIcon, AnUnwritableFileLeavesTheIconsAlone) {
  TempDir tmp;
  fs::path not_a_folder = tmp.path() / "file";
  testkit::spit(not_a_folder, "x");
  for (fs::path dir : {not_a_folder, tmp.path() / "missing"}) {
    ScopedEnv env("TMPDIR", dir.string());
    auto w = std::make_shared<FakeWindow>();
    Answer a = call("set_accent_icon", Json{{"green", true}}, w);
    EXPECT_TRUE(a.ok && a.value.is_null()) << dir;
    EXPECT_TRUE(w->icon_files.empty()) << dir;
    // Checked in both rounds: the command does not create a missing TMPDIR.
    EXPECT_FALSE(fs::exists(tmp.path() / "missing")) << dir;
  }
}

// Only the exact lowercase string is green: upper case, another colour, the empty string and a
// leading space all give blue.
TEST(AccentIcon, GreenOnlyForTheExactAccent) {
  struct Case {
    const char* accent;
    bool green;
  } cases[] = {{"#1bd96a", true}, {"#1BD96A", false}, {"#3b82f6", false}, {"", false}, {" #1bd96a", false}};
  for (auto& c : cases) EXPECT_EQ(accent_is_green(c.accent), c.green) << c.accent;
}

// A missing green, a string and a number are each rejected before any file or icon is touched.
TEST(AccentIcon, ArgumentMustBeABoolean) {
  auto w = std::make_shared<FakeWindow>();
  for (const Json& args : {Json::object(), Json{{"green", "yes"}}, Json{{"green", 1}}}) {
    Answer a = call("set_accent_icon", args, w);
    EXPECT_FALSE(a.ok) << args.dump();
    // rfind(prefix, 0) == 0 is a starts-with test, so the message may go on after the prefix.
    EXPECT_EQ(a.value.get<std::string>().rfind("invalid args `green` for command `set_accent_icon`", 0), 0u) << a.value;
  }
  EXPECT_TRUE(w->icon_files.empty());
}

using namespace std::string_literals;
const std::string kPng("\x89PNG\r\n\x1a\n", 8);  // base64 "iVBORw0KGgo="

// The MIME type comes from the last extension only, compared without regard to case; no extension,
// an empty one, a name whose only dot leads, and unknown ones such as bmp fall back to PNG. The
// content is not matched to the type: svg with PNG bytes gives svg+xml.
TEST(ImageDataUri, MimeTypeByExtensionAndStandardBase64) {
  TempDir tmp;
  struct Case {
    const char* name;
    std::string content;
    const char* expected;
  } cases[] = {
      {"PHOTO.JPG", "\xff\xd8\xff", "data:image/jpeg;base64,/9j/"},
      {"x.jpeg", "\xff\xd8\xff\xe0", "data:image/jpeg;base64,/9j/4A=="},
      {"icon.svg", kPng, "data:image/svg+xml;base64,iVBORw0KGgo="},
      {"pic.WebP", "RIFF\x04\0\0\0WEBP"s, "data:image/webp;base64,UklGRgQAAABXRUJQ"},
      {"anim.gif", "GIF89a", "data:image/gif;base64,R0lGODlh"},
      {"a.png", kPng, "data:image/png;base64,iVBORw0KGgo="},
      {"noext", kPng, "data:image/png;base64,iVBORw0KGgo="},
      {"x.bmp", kPng, "data:image/png;base64,iVBORw0KGgo="},
      {".jpg", kPng, "data:image/png;base64,iVBORw0KGgo="},  // the only dot is the first character
      {"name.", kPng, "data:image/png;base64,iVBORw0KGgo="},
      {"archive.tar.GIF", kPng, "data:image/gif;base64,iVBORw0KGgo="},
  };
  // Three bytes encode to four characters without padding and four bytes to eight ending in ==, as
  // the two JPEG cases show.
  for (auto& c : cases) {
    fs::path f = tmp.path() / c.name;
    testkit::spit(f, c.content);
    // image_data_uri needs no window, so none is passed.
    Answer a = call("image_data_uri", Json{{"path", f.string()}}, nullptr);
    EXPECT_TRUE(a.ok) << c.name << " " << a.value;
    EXPECT_EQ(a.value, c.expected) << c.name;
  }
}

// The command used to answer any readable file, such as a process's environment.
TEST(ImageDataUri, OnlyPicturesByTheirFirstBytes) {
  // The file name always ends in .png, so whether the command answers depends on the first bytes
  // alone.
  TempDir tmp;
  // "BM", twelve zero bytes, then four more bytes at offset 14; the text case below starts with
  // the same two letters but has nothing like that there.
  const std::string bmp_header = std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4);
  struct Case {
    const char* what;
    std::string content;
    bool image;
  } cases[] = {
      {"PNG", kPng + "IHDR", true},
      {"JPEG", "\xff\xd8\xff\xdb", true},
      {"GIF87a", "GIF87a..", true},
      {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, true},
      {"BMP with an info header", bmp_header, true},
      {"ICO with one image", std::string("\0\0\1\0\1\0", 6), true},
      {"environment text", "HOME=/root\0PATH=/usr/bin\0SECRET=x"s, false},
      {"text that starts with BM", "BMW owners' club notes, 2024 edition", false},
      {"SVG (a document, not a picture)", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", false},
      {"empty", "", false},
      {"PNG signature cut short", kPng.substr(0, 7), false},
      {"RIFF of another kind", "RIFF\x10\0\0\0WAVEfmt "s, false},
      {"ICO header without images", std::string("\0\0\1\0\0\0", 6), false},
  };
  for (auto& c : cases) {
    fs::path f = tmp.path() / "icon.png";
    testkit::spit(f, c.content);
    // The helper and the command must agree on every case.
    EXPECT_EQ(is_shown_image(c.content), c.image) << c.what;
    Answer a = call("image_data_uri", Json{{"path", f.string()}}, nullptr);
    EXPECT_EQ(a.ok, c.image) << c.what << " " << a.value;
    if (!c.image) {
      // Non-pictures get this exact message instead of a data URI.
      EXPECT_EQ(a.value, "Keine Bilddatei — bitte ein Bild im Format PNG, JPEG, GIF, WebP, BMP oder ICO wählen.");
    }
  }
}

TEST(ImageDataUri, SizeLimitIsFourMillionBytes) {
  TempDir tmp;
  fs::path exact = tmp.path() / "exact.png", over = tmp.path() / "over.png";
  // exact holds kImageLimit bytes and over one byte more; both start with the PNG signature, so
  // only the size differs.
  testkit::spit(exact, kPng + std::string(kImageLimit - kPng.size(), 'a'));
  testkit::spit(over, kPng + std::string(kImageLimit + 1 - kPng.size(), 'a'));

  std::string uri = image_data_uri(exact);
  EXPECT_EQ(uri.substr(0, 22), "data:image/png;base64,");
  // Base64 turns each started group of three bytes into four characters, 4 * ceil(n / 3), written
  // (n + 2) / 3 in integers; for n = 4 that is 4 * 2 = 8, after the 22-character prefix.
  EXPECT_EQ(uri.size(), 22 + 4 * ((kImageLimit + 2) / 3));

  Answer a = call("image_data_uri", Json{{"path", over.string()}}, nullptr);
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.value, "Bild zu groß (max. 4 MB) — bitte ein kleineres wählen.");
}

TEST(ImageDataUri, UnreadablePathsAreIoErrors) {
  TempDir tmp;
  // A pipe would wait for a writer for ever, on the window thread; a device would never end
  // or hold nothing of a picture. Only a regular file (or a link to one) is read.
  ASSERT_EQ(::mkfifo((tmp.path() / "pipe.png").c_str(), 0600), 0);
  // A link to the pipe is refused like the pipe itself, so the kind of file is judged after the
  // link is followed.
  fs::create_symlink(tmp.path() / "pipe.png", tmp.path() / "link-to-pipe.png");
  // A missing file, a folder, the pipe, the link and two devices all fail with a message starting
  // "IO-Fehler: ".
  for (fs::path p : {tmp.path() / "missing.png", tmp.path(), tmp.path() / "pipe.png", tmp.path() / "link-to-pipe.png",
                     fs::path("/dev/zero"), fs::path("/dev/null")}) {
    Answer a = call("image_data_uri", Json{{"path", p.string()}}, nullptr);
    EXPECT_FALSE(a.ok) << p;
    EXPECT_EQ(a.value.get<std::string>().rfind("IO-Fehler: ", 0), 0u) << a.value;
  }
  // A missing path argument is an argument error, not an IO error.
  Answer a = call("image_data_uri", Json::object(), nullptr);
  EXPECT_EQ(a.value.get<std::string>().rfind("invalid args `path` for command `image_data_uri`", 0), 0u) << a.value;
}

}  // namespace

// The studio page learns its run folder and its outside sources from here; the sources follow
// the endpoints table, as the content security policy does.
TEST(StudioEnvironment, DataFolderAndVersionSourcesFromTheEndpointsTable) {
  // HOME points at the temp folder, so the reported data folder is HOME/.quorlauncher.
  TempDir tmp;
  ScopedEnv home("HOME", tmp.path().string());
  // The override set under fabric-meta shows up under the fabric source below.
  base::set_endpoint_override("fabric-meta", "http://127.0.0.1:4711");
  Answer a = call("kilnworks_environment", Json::object(), nullptr);
  // Reloaded before the first ASSERT, so a failed assertion cannot skip it.
  base::reload_endpoints();
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value["dataDir"], (tmp.path() / ".quorlauncher").string());
  EXPECT_EQ(a.value["pathSeparator"], "/");
  // The sources come in the order of their names.
  EXPECT_EQ(a.value["sources"], (Json{{"fabric", "http://127.0.0.1:4711"},
                                      {"forge", "https://files.minecraftforge.net"},
                                      {"modrinth", "https://api.modrinth.com"},
                                      {"mojang", "https://piston-meta.mojang.com"},
                                      {"textures", "https://raw.githubusercontent.com"}}));
}
