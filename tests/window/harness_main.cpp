// Test build of the window program: the real shell with the real embedded page, driven by
// environment variables that exist only in this binary (never in build/quorlauncher).
//
//   QUOR_TEST_SCRIPT=FILE      after the first page load, runs FILE as the body of an async
//                              function in the page and prints its JSON result
//   QUOR_TEST_PAGES=DIR        serves DIR's files under "/__test/" (same origin, same policy)
//   QUOR_TEST_START=PATH       page to load instead of "/index.html"
//   QUOR_TEST_SCREENSHOT=FILE  writes a PNG of the page after the script
//   QUOR_TEST_FIRST_REPLY=1    prints the monotonic clock at the first answer to the page
//                              and ends (benchmark)
//   QUOR_TEST_TIMEOUT=SECONDS  how long the run may take before it counts as hung (180)
// It also adds two commands, "test_emit" (async) and "test_emit_sync", which emit `count`
// events "test://tick" with the payloads 0..count-1 and then answer `count`, and
// "test_click" {x, y, ctrl}, which hands the web view a real mouse click (press and
// release of the first button) at page coordinates, as the window system would, and
// "test_resize" {width, height}, which sizes the window as a player dragging its edge would,
// "test_game_started" {close_on_launch} and "test_last_game_ended", which tell the launch's
// game observers what a launch and a game's exit watcher tell them (with a stand-in game in
// the running table), and "test_window_visible", which answers whether the window is shown,
// and "test_note" {text}, which prints a progress line, and "test_key" {text} or {key}, which
// hands the web view real key presses (each character of `text`, or one key by its GDK name
// such as "Return" or "Down") as the keyboard would, and "test_choose_files" {paths}, which
// answers the page's next file chooser (an <input type=file>) with those files, and
// "test_dialog_answers" {paths}, which answers the core's next native file dialogs in turn
// (an empty path is a cancel) and records what they asked, and "test_dialogs_asked", which
// answers those records, and "test_screenshot" {path}, which writes a PNG of the page now,
// and "test_end_page_process", which ends the page's process (WebKit's web process).
// Output: lines "QUOR_TEST <json>" on standard output, then the window closes.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/fileio.h"
#include "base/json.h"
#include "platform/file_dialog.h"
#include "platform/gui/webview.h"
#include "window/shell.h"

using namespace quor;

namespace {

void report(const Json& j) {
  std::string s = "QUOR_TEST " + to_compact(j) + "\n";
  std::fwrite(s.data(), 1, s.size(), stdout);
  std::fflush(stdout);
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

long long monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void after(int ms, std::function<void()> fn) {
  auto* holder = new std::function<void()>(std::move(fn));
  g_timeout_add(
      guint(ms),
      [](gpointer p) -> gboolean {
        std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(p));
        (*f)();
        return G_SOURCE_REMOVE;
      },
      holder);
}

void finish(platform::gui::WebWindow& w) {
  auto [width, height] = w.size();
  auto [x, y] = w.position();
  Json icons = Json::array();
  GList* list = gtk_window_get_icon_list(static_cast<GtkWindow*>(w.native_handle()));
  for (GList* l = list; l; l = l->next) icons.push_back(gdk_pixbuf_get_width(GDK_PIXBUF(l->data)));
  g_list_free(list);
  Json geo = Json::object();
  geo["size"] = {width, height};
  geo["position"] = {x, y};
  geo["icons"] = icons;
  GdkScreen* screen = gdk_screen_get_default();
  geo["screen"] = {gdk_screen_get_width(screen), gdk_screen_get_height(screen)};
  geo["decorated"] = bool(gtk_window_get_decorated(static_cast<GtkWindow*>(w.native_handle())));
  // What the web view shows before the page paints.
  GdkRGBA bg{};
  webkit_web_view_get_background_color(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(w.native_handle()))), &bg);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", int(bg.red * 255 + .5), int(bg.green * 255 + .5), int(bg.blue * 255 + .5));
  geo["background"] = hex;
  report(Json{{"geometry", geo}});
  // The minimum size holds against a request below it.
  w.resize(300, 200);
  after(800, [&w] {
    auto [mw, mh] = w.size();
    report(Json{{"after_shrink", {mw, mh}}});
    w.close();
  });
}

GtkWidget* web_view_of(app::Ctx& c) {
  auto* web = dynamic_cast<platform::gui::WebWindow*>(c.window.get());
  if (!web) throw std::runtime_error("no window");
  return gtk_bin_get_child(GTK_BIN(web->native_handle()));
}

// One key press and release, delivered to the window as the X server would deliver them.
void press_key(GtkWidget* view, guint keyval) {
  GtkWidget* top = gtk_widget_get_toplevel(view);
  if (!gtk_widget_has_focus(view)) gtk_widget_grab_focus(view);
  GdkWindow* gw = gtk_widget_get_window(top);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  guint16 code = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &n) && n > 0)
    code = guint16(keys[0].keycode);
  g_free(keys);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* ev = gdk_event_new(type);
    ev->key.window = GDK_WINDOW(g_object_ref(gw));
    ev->key.send_event = TRUE;
    ev->key.time = GDK_CURRENT_TIME;
    ev->key.keyval = keyval;
    ev->key.hardware_keycode = code;
    ev->key.is_modifier = FALSE;
    gdk_event_set_device(ev, keyboard);
    gtk_main_do_event(ev);
    gdk_event_free(ev);
  }
}

// One file dialog the page opened, as the test reads it back.
struct DialogAsked {
  bool save = false;
  std::string title;
  std::string name;
};
}  // namespace

template <>
struct quor::Record<DialogAsked> {
  static constexpr std::string_view name = "struct DialogAsked";
  static DialogAsked defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("save", &DialogAsked::save), field("title", &DialogAsked::title),
                                                 field("name", &DialogAsked::name));
};

namespace {
// The harness commands' arguments.
struct CountArgs {
  std::optional<uint32_t> count;
  static constexpr auto fields() { return std::make_tuple(field("count", &CountArgs::count)); }
};
struct ClickArgs {
  std::optional<uint32_t> x, y;
  bool ctrl = false;
  static constexpr auto fields() {
    return std::make_tuple(field("x", &ClickArgs::x), field("y", &ClickArgs::y), field("ctrl", &ClickArgs::ctrl));
  }
};
struct SizeArgs {
  std::optional<uint32_t> width, height;
  static constexpr auto fields() {
    return std::make_tuple(field("width", &SizeArgs::width), field("height", &SizeArgs::height));
  }
};
struct GameStartedArgs {
  bool close_on_launch = false;
  static constexpr auto fields() { return std::make_tuple(field("close_on_launch", &GameStartedArgs::close_on_launch)); }
};
struct KeyArgs {
  std::optional<std::string> key, text;
  static constexpr auto fields() { return std::make_tuple(field("key", &KeyArgs::key), field("text", &KeyArgs::text)); }
};
struct NoteArgs {
  std::optional<std::string> text;
  static constexpr auto fields() { return std::make_tuple(field("text", &NoteArgs::text)); }
};
struct PathsArgs {
  std::vector<std::string> paths;
  static constexpr auto fields() { return std::make_tuple(field("paths", &PathsArgs::paths)); }
};
struct ShotArgs {
  std::optional<std::string> path;
  static constexpr auto fields() { return std::make_tuple(field("path", &ShotArgs::path)); }
};

// The core's native file dialogs in a test: answered from a queue, each request recorded.
struct DialogAnswers {
  std::mutex mu;
  std::deque<std::string> answers;
  std::vector<DialogAsked> asked;
};
DialogAnswers& dialog_answers() {
  static DialogAnswers d;
  return d;
}

// MemAvailable of /proc/meminfo in MiB, -1 when it cannot be read.
long memory_available_mib() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "MemAvailable: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib < 0 ? -1 : kib / 1024;
}

// A page whose process ends (a crash, or WebKit ending it past its memory limit) drops the
// script with it, and WebKit answers the script only "Unsupported result type": the report
// says why the process ended and what the page had noted last.
void report_web_process_end(platform::gui::WebWindow& w) {
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(w.native_handle()));
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
                     const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                                       : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit"
                                                                                            : "was ended by the program";
                     // A process the kernel ended for want of memory "crashed" too: the
                     // memory left on the machine tells the two apart.
                     report(Json{{"web_process_ended", why}, {"memory_available_mib", memory_available_mib()}});
                   }),
                   nullptr);
}

// The page's next file chooser picks these files.
std::vector<std::string>& chosen_files() {
  static std::vector<std::string> files;
  return files;
}
}  // namespace

int main() {
  window::ShellOptions opt;
  opt.console_to_stdout = true;
  opt.extra_commands = [](app::Registry& r) {
    auto emit = [](const CountArgs& a, app::Ctx& c) -> uint32_t {
      uint32_t n = a.count.value_or(1);
      for (uint32_t i = 0; i < n; ++i) c.events->emit("test://tick", i);  // the harness's own event
      return n;
    };
    r.add("test_click", app::Mode::Sync, [](const ClickArgs& a, app::Ctx& c) {
      double x = a.x.value_or(0), y = a.y.value_or(0);
      bool ctrl = a.ctrl;
      auto* web = dynamic_cast<platform::gui::WebWindow*>(c.window.get());
      if (!web) throw std::runtime_error("no window");
      GtkWidget* view = gtk_bin_get_child(GTK_BIN(web->native_handle()));
      GdkWindow* gw = gtk_widget_get_window(view);
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
      int ox = 0, oy = 0;
      gdk_window_get_origin(gw, &ox, &oy);
      for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* ev = gdk_event_new(type);
        ev->button.window = GDK_WINDOW(g_object_ref(gw));
        ev->button.send_event = TRUE;
        ev->button.time = GDK_CURRENT_TIME;
        ev->button.x = x;
        ev->button.y = y;
        ev->button.x_root = ox + x;
        ev->button.y_root = oy + y;
        ev->button.button = 1;
        ev->button.state = (ctrl ? GDK_CONTROL_MASK : 0) | (type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0);
        gdk_event_set_device(ev, pointer);
        gtk_main_do_event(ev);
        gdk_event_free(ev);
      }
    });
    r.add("test_resize", app::Mode::Sync, [](const SizeArgs& a, app::Ctx& c) {
      auto* web = dynamic_cast<platform::gui::WebWindow*>(c.window.get());
      if (!web) throw std::runtime_error("no window");
      web->resize(int(a.width.value_or(940)), int(a.height.value_or(620)));
    });
    // Called from a task thread, as the launch and the exit watcher call the observers.
    r.add("test_game_started", app::Mode::Async, [](const GameStartedArgs& a, app::Ctx& c) {
      {
        std::lock_guard lk(c.state->running->mu);
        c.state->running->games["stand-in"] = 1;
      }
      app::AppConfig cfg;
      cfg.close_on_launch = a.close_on_launch;
      for (const auto& o : c.hooks->game_observers())
        if (o.game_started) o.game_started(app::Profile{}, cfg);
    });
    r.add("test_last_game_ended", app::Mode::Async, [](app::NoArgs, app::Ctx& c) {
      {
        std::lock_guard lk(c.state->running->mu);
        c.state->running->games.erase("stand-in");
      }
      for (const auto& o : c.hooks->game_observers())
        if (o.last_game_ended) o.last_game_ended();
    });
    r.add("test_window_visible", app::Mode::Sync, [](app::NoArgs, app::Ctx& c) -> bool {
      auto* web = dynamic_cast<platform::gui::WebWindow*>(c.window.get());
      if (!web) throw std::runtime_error("no window");
      return bool(gtk_widget_get_visible(GTK_WIDGET(web->native_handle())));
    });
    // A line of progress from a long script, so a run that hangs shows how far it came.
    r.add("test_note", app::Mode::Sync, [](const NoteArgs& a, app::Ctx&) { report(Json{{"note", a.text.value_or("")}}); });
    r.add("test_key", app::Mode::Sync, [](const KeyArgs& a, app::Ctx& c) {
      GtkWidget* view = web_view_of(c);
      if (const auto& name = a.key) {
        guint keyval = gdk_keyval_from_name(name->c_str());
        if (keyval == GDK_KEY_VoidSymbol) throw std::runtime_error("no key " + *name);
        press_key(view, keyval);
        return;
      }
      const std::string text = a.text.value_or("");
      for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
        press_key(view, gdk_unicode_to_keyval(g_utf8_get_char(p)));
    });
    r.add("test_choose_files", app::Mode::Sync, [](const PathsArgs& a, app::Ctx& c) {
      GtkWidget* view = web_view_of(c);
      chosen_files() = a.paths;
      static bool connected = false;
      if (!connected) {
        connected = true;
        g_signal_connect(view, "run-file-chooser",
                         G_CALLBACK(+[](WebKitWebView*, WebKitFileChooserRequest* req, gpointer) -> gboolean {
                           std::vector<const char*> files;
                           for (const auto& f : chosen_files()) files.push_back(f.c_str());
                           files.push_back(nullptr);
                           if (chosen_files().empty())
                             webkit_file_chooser_request_cancel(req);
                           else
                             webkit_file_chooser_request_select_files(req, files.data());
                           chosen_files().clear();
                           return TRUE;
                         }),
                         nullptr);
      }
    });
    r.add("test_dialog_answers", app::Mode::Sync, [](const PathsArgs& a, app::Ctx&) {
      auto& d = dialog_answers();
      {
        std::lock_guard lk(d.mu);
        for (const auto& p : a.paths) d.answers.push_back(p);
      }
      platform::set_file_dialog_provider([](const platform::FileDialogRequest& req) -> std::optional<std::string> {
        auto& d = dialog_answers();
        std::lock_guard lk(d.mu);
        d.asked.push_back({req.save, req.title, req.default_name});
        if (d.answers.empty()) return std::nullopt;
        std::string next = d.answers.front();
        d.answers.pop_front();
        if (next.empty()) return std::nullopt;
        return next;
      });
    });
    r.add("test_dialogs_asked", app::Mode::Sync, [](app::NoArgs, app::Ctx&) -> std::vector<DialogAsked> {
      auto& d = dialog_answers();
      std::lock_guard lk(d.mu);
      return d.asked;
    });
    r.add("test_screenshot", app::Mode::Sync, [](const ShotArgs& a, app::Ctx& c) {
      auto* web = dynamic_cast<platform::gui::WebWindow*>(c.window.get());
      if (!web) throw std::runtime_error("no window");
      web->snapshot_png(a.path.value_or("shot.png"), [](bool) {});
    });
    // Ends the page's process as a crash would; the script in the page ends with it.
    r.add("test_end_page_process", app::Mode::Sync,
          [](app::NoArgs, app::Ctx& c) { webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(web_view_of(c))); });
    r.add("test_emit", app::Mode::Async, emit);
    r.add("test_emit_sync", app::Mode::Sync, emit);
  };
  if (const char* start = env("QUOR_TEST_START")) opt.start_path = start;
  if (const char* pages = env("QUOR_TEST_PAGES")) {
    std::string dir = pages;
    opt.extra_asset = [dir](std::string_view path) -> std::optional<std::string> {
      constexpr std::string_view prefix = "/__test/";
      if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
      auto file = base::safe_join(dir, path.substr(prefix.size()));
      if (!file) return std::nullopt;
      return base::read_file(*file);
    };
  }
  if (env("QUOR_TEST_FIRST_REPLY")) {
    opt.on_replied = [](const std::string&) {
      report(Json{{"first_reply_ns", monotonic_ns()}});
      std::fflush(stdout);
      std::_Exit(0);
    };
  }
  bool loaded_once = false;
  opt.on_page_loaded = [&loaded_once](platform::gui::WebWindow& w) {
    if (loaded_once) return;
    loaded_once = true;
    report_web_process_end(w);
    const char* script = env("QUOR_TEST_SCRIPT");
    if (!script) return;
    auto body = base::read_file(script);
    if (!body) {
      report(Json{{"script_error", "cannot read script"}});
      std::exit(3);
    }
    w.call_async(*body, [&w](bool ok, std::string result) {
      if (ok) {
        Json r;
        try {
          r = Json::parse(result);
        } catch (...) {
          r = result;
        }
        report(Json{{"result", r}});
      } else {
        report(Json{{"script_error", result}});
      }
      if (const char* shot = env("QUOR_TEST_SCREENSHOT")) {
        w.snapshot_png(shot, [&w](bool ok) {
          report(Json{{"screenshot", ok}});
          finish(w);
        });
      } else {
        finish(w);
      }
    });
  };
  // A test that hangs is a failure, not a stuck build.
  const char* limit = env("QUOR_TEST_TIMEOUT");
  const int seconds = limit ? std::max(1, std::atoi(limit)) : 180;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    report(Json{{"timeout", true}});
    std::_Exit(4);
  }).detach();
  return window::run_app(opt);
}
