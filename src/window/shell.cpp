#include "window/shell.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

#include "app/bridge.h"
#include "base/answer_envelope.h"
#include "base/build_config.h"
#include "base/failure.h"
#include "base/paths.h"
#include "base/runtime.h"
#include "platform/file_dialog.h"
#include "platform/opener.h"
#include "platform/os.h"
#include "platform/threads.h"
#include "window/assets.h"
#include "window/play_visibility.h"
#include "window/setup_hook.h"

namespace quor::window {

namespace gui = platform::gui;

namespace {

constexpr const char* kFatalStart = "Fehler beim Start von QuorLauncher";

// Everything the shell needs before it can open the window; built once, never changed.
struct Context {
  gui::WebWindowSpec window;
  std::string policy;
};

Context build_context(const ShellOptions& options) {
  Context c;
  c.window.label = "main";
  c.window.title = "QuorLauncher";
  c.window.width = 1180;
  c.window.height = 760;
  c.window.min_width = 940;
  c.window.min_height = 620;
  c.window.decorated = false;
  c.window.dark = true;
  // The page's own background (--bg-0), shown by the window and the web view from the first
  // frame, so no grey rectangle flashes while the page loads.
  c.window.background = "#0a0c14";
  c.window.scheme = "quor";
  c.window.host = "localhost";
  // The studio keeps its state in the page's storage, so it lives in the data folder.
  c.window.data_dir = base::app_root() / "webview";
  c.window.cache_dir = base::app_root() / "webview" / "cache";
  c.window.console_to_stdout = options.console_to_stdout;
  c.policy = assets::content_security_policy();
  (void)assets::paths();  // touches the table so a broken build fails here, not at the first request
  return c;
}

// The context is built on a thread with a large stack (deep JSON and table work stays off
// the window thread's limits), which start-up joins before it opens the window.
Context build_context_on_thread(const ShellOptions& options) {
  Context context;
  bool ok = false;
  const bool started = platform::run_on_large_stack(8u << 20, [&] {
    ignore_failure("a context that cannot be built leaves ok false, reported by the caller", [&] {
      context = build_context(options);
      ok = true;
    });
  });
  if (!started) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::exit(101);
  }
  if (!ok) {
    std::fputs("error while building the application context\n", stderr);
    std::exit(101);
  }
  return context;
}

// Everything that goes back to the page, events and answers, leaves through this one queue
// on the window thread, in the order it was produced. Consecutive events travel as one
// script, so a chatty game log does not cost one round trip per line.
class Outbox : public base::EventSink, public std::enable_shared_from_this<Outbox> {
 public:
  void attach(std::weak_ptr<gui::WebWindow> w) { window_ = std::move(w); }

  void emit(const std::string& name, const Json& payload) override { queue_event(base::event_envelope(name, payload)); }
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override {
    queue_event(base::event_envelope(name, payload, &request));
  }
  void queue_event(const Json& detail) {
    std::string js = "window.dispatchEvent(new CustomEvent(\"quor:event\",{detail:" + to_compact(detail) + "}));";
    std::lock_guard lk(mu_);
    if (!items_.empty() && !items_.back().answer)
      items_.back().script += js;
    else
      items_.push_back(Item{std::move(js), nullptr});
    schedule();
  }

  // Runs `answer` on the window thread after everything queued before it.
  void send(std::function<void()> answer) {
    std::lock_guard lk(mu_);
    items_.push_back(Item{{}, std::move(answer)});
    schedule();
  }

 private:
  struct Item {
    std::string script;  // events, when `answer` is empty
    std::function<void()> answer;
  };

  void schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    // Task threads may outlive the shell: the queued flush keeps the outbox alive.
    gui::post([self = shared_from_this()] { self->flush(); });
  }

  void flush() {
    std::deque<Item> items;
    {
      std::lock_guard lk(mu_);
      items.swap(items_);
      scheduled_ = false;
    }
    auto win = window_.lock();
    for (auto& it : items) {
      if (it.answer)
        it.answer();
      else if (win)
        win->run_script(it.script);
    }
  }

  std::mutex mu_;
  std::deque<Item> items_;
  bool scheduled_ = false;
  std::weak_ptr<gui::WebWindow> window_;
};

std::string ok_json(const Json& v) { return base::answer_envelope(true, v); }
std::string error_json(const std::string& text) { return base::answer_envelope(false, Json(text)); }

gui::FileDialogSpec dialog_spec(const Json& options, bool save) {
  gui::FileDialogSpec d;
  d.save = save;
  if (!options.is_object()) return d;
  if (auto it = options.find("title"); it != options.end() && it->is_string()) d.title = it->get<std::string>();
  if (auto it = options.find("defaultPath"); it != options.end() && it->is_string()) d.default_path = it->get<std::string>();
  if (auto it = options.find("directory"); it != options.end() && it->is_boolean()) d.directory = !save && it->get<bool>();
  if (auto it = options.find("filters"); it != options.end() && it->is_array()) {
    for (auto& f : *it) {
      if (!f.is_object()) continue;
      gui::FileFilter filter;
      if (auto n = f.find("name"); n != f.end() && n->is_string()) filter.name = n->get<std::string>();
      if (auto e = f.find("extensions"); e != f.end() && e->is_array())
        for (auto& x : *e)
          if (x.is_string() && !x.get<std::string>().empty()) filter.extensions.push_back(x.get<std::string>());
      if (!filter.extensions.empty()) d.filters.push_back(std::move(filter));
    }
  }
  return d;
}

// The core's dialogs (project files) run on worker threads; the dialog itself must be shown
// on the window thread, without an owner window.
void install_core_dialogs() {
  platform::set_file_dialog_provider([](const platform::FileDialogRequest& r) -> std::optional<std::string> {
    gui::FileDialogSpec spec;
    spec.save = r.save;
    spec.title = r.title;
    spec.default_path = r.default_name;
    spec.folder = r.folder;
    spec.filters.push_back(gui::FileFilter{r.filter_name, r.extensions});
    auto chosen = std::make_shared<std::promise<std::optional<std::string>>>();
    auto result = chosen->get_future();
    gui::post([spec, chosen] {
      gui::show_file_dialog(nullptr, spec, [chosen](std::optional<std::string> path) { chosen->set_value(std::move(path)); });
    });
    return result.get();
  });
}

// The window's own game observer joins the modules' ones here: only the shell has a window to
// hide (the headless tool runs the same commands without one).
app::Registry commands(const ShellOptions& options, const std::shared_ptr<PlayVisibility>& visibility) {
  auto r = app::all_commands();
  r.launch_hooks().add_game_observer(visibility->observer());
  if (options.extra_commands) options.extra_commands(r);
  return r;
}

class Shell {
 public:
  Shell(const ShellOptions& options, Context context)
      : options_(options),
        context_(std::move(context)),
        state_(std::make_shared<app::AppState>()),
        events_(std::make_shared<Outbox>()),
        visibility_(
            std::make_shared<PlayVisibility>(state_->running, [](std::function<void()> fn) { gui::post(std::move(fn)); })),
        dispatcher_(commands(options, visibility_), state_, events_) {}

  void open() {
    auto spec = context_.window;
    spec.serve = [this](std::string_view path) { return serve(path); };
    spec.on_message = [this](std::string message, std::function<void(std::string)> reply) {
      on_message(std::move(message), std::move(reply));
    };
    spec.on_new_window = [](const std::string& url) {
      if (platform::is_browser_url(url)) platform::open_url(url);
    };
    spec.on_closed = [] { gui::quit(); };
    spec.on_load_finished = [this] {
      // The window's icons are decoration: loading the icon theme and decoding the emblem
      // would hold up the page's first requests on this thread, so they follow the page.
      if (!icons_set_ && window_) {
        icons_set_ = true;
        set_window_icons(*window_);
      }
      if (options_.on_page_loaded && window_) options_.on_page_loaded(*window_);
    };
    window_ = gui::WebWindow::create(std::move(spec));
    events_->attach(window_);
    visibility_->attach(window_);
    // The load only asks the web view to start; its web process starts and fetches the page
    // while the hook runs. The page's messages arrive through this same loop, so the hook,
    // finished before this task returns, still precedes the first command.
    gui::post([this] {
      window_->load(options_.start_path);
      setup_app(*state_, nullptr);
    });
  }

  // What a module started that must not outlive the window ends with it; games run on.
  void shut_down() { dispatcher_.registry().run_shutdown_hooks(); }

 private:
  gui::Response serve(std::string_view path) {
    gui::Response r;
    r.headers.emplace_back("Content-Security-Policy", context_.policy);
    auto body = assets::lookup(path);
    if (!body && options_.extra_asset) body = options_.extra_asset(path);
    if (!body) {
      r.status = 404;
      r.content_type = "text/plain; charset=utf-8";
      r.body = "Not Found";
      return r;
    }
    r.content_type = std::string(assets::content_type_for(*assets::asset_key(path)));
    r.body = std::move(*body);
    return r;
  }

  // Every answer goes through the window thread's queue, behind the events emitted before
  // it, so the page sees a command's events before its answer.
  std::function<void(std::string)> queued(std::string name, std::function<void(std::string)> reply) {
    return [events = events_, hook = options_.on_replied, name = std::move(name),
            reply = std::move(reply)](std::string json) mutable {
      events->send([hook, name, reply = std::move(reply), json = std::move(json)] {
        reply(json);
        if (hook) hook(name);
      });
    };
  }

  // A message this large (a studio document) is read on a pool task and its command started
  // from the window thread afterwards: reading it here would hold the window still meanwhile.
  static constexpr size_t kReadOffWindow = size_t{256} << 10;

  void on_message(std::string message, std::function<void(std::string)> raw_reply) {
    if (message.size() < kReadOffWindow) return on_read(read_message(message), std::move(raw_reply));
    base::spawn_task([this, message = std::move(message), raw_reply = std::move(raw_reply)]() mutable {
      auto m = read_message(message);
      message = std::string();  // the text is not needed beside what was read from it
      gui::post([this, m = std::move(m), raw_reply = std::move(raw_reply)]() mutable {
        on_read(std::move(m), std::move(raw_reply));
      });
    });
  }

  // The message as JSON; none when it is not JSON.
  static std::optional<Json> read_message(const std::string& message) {
    try {
      return parse_strict(message);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  void on_read(std::optional<Json> read, std::function<void(std::string)> raw_reply) {
    if (!read || !read->is_object()) {
      queued("", std::move(raw_reply))(error_json("Ungültige Nachricht"));
      return;
    }
    Json& m = *read;
    if (auto cmd = m.find("cmd"); cmd != m.end() && cmd->is_string()) {
      std::string name = cmd->get<std::string>();
      auto reply = queued(name, std::move(raw_reply));
      Json args = Json::object();
      if (auto a = m.find("args"); a != m.end() && !a->is_null()) args = std::move(*a);
      bool found = dispatcher_.invoke(name, std::move(args), window_, [reply](bool ok, const Json& value) {
        reply(ok ? ok_json(value) : error_json(value.is_string() ? value.get<std::string>() : to_compact(value)));
      });
      if (!found) reply(error_json(app::command_not_found_text(name)));
      return;
    }
    if (auto call = m.find("shell"); call != m.end() && call->is_string()) {
      shell_call(call->get<std::string>(), m, queued("shell:" + call->get<std::string>(), std::move(raw_reply)));
      return;
    }
    queued("", std::move(raw_reply))(error_json("Ungültige Nachricht"));
  }

  void shell_call(const std::string& call, const Json& m, const std::function<void(std::string)>& reply) {
    if (call == "appVersion") return reply(ok_json(build::kVersion));
    if (call == "startDrag") {
      if (window_) window_->start_drag();
      return reply(ok_json(nullptr));
    }
    if (call == "openUrl") {
      std::string url = text_or(m, "url");
      if (!platform::is_browser_url(url)) return reply(error_json("Adresse nicht erlaubt: " + url));
      if (!platform::open_url(url)) return reply(error_json("Standardprogramm konnte nicht gestartet werden: " + url));
      return reply(ok_json(nullptr));
    }
    if (call == "openPath") {
      std::string target = text_or(m, "path");
      bool ok;
      if (platform::is_browser_url(target))
        ok = platform::open_url(target);
      else if (!target.empty() && target[0] == '/')
        ok = platform::open_path(target);
      else
        return reply(error_json("Pfad nicht erlaubt: " + target));
      if (!ok) return reply(error_json("Standardprogramm konnte nicht gestartet werden: " + target));
      return reply(ok_json(nullptr));
    }
    if (call == "openDialog" || call == "saveDialog") {
      Json options = m.contains("options") ? m["options"] : Json::object();
      gui::FileDialogSpec spec = dialog_spec(options, call == "saveDialog");
      spec.folder = platform::dialog_start_folder();
      gui::show_file_dialog(window_.get(), spec, [reply](std::optional<std::string> path) {
        if (path) platform::remember_dialog_choice(*path);
        reply(ok_json(path ? Json(*path) : Json(nullptr)));
      });
      return;
    }
    reply(error_json("Unbekannter Shell-Aufruf: " + call));
  }

  const ShellOptions& options_;
  Context context_;
  std::shared_ptr<app::AppState> state_;
  std::shared_ptr<Outbox> events_;
  std::shared_ptr<PlayVisibility> visibility_;
  app::Dispatcher dispatcher_;
  std::shared_ptr<gui::WebWindow> window_;
  bool icons_set_ = false;
};

}  // namespace

int run_app(const ShellOptions& options) {
  platform::name_time_zone();
  ignore_failure("reads fall back to their defaults and writes report their own errors later", [] { base::ensure_dirs(); });
  Context context = build_context_on_thread(options);

  std::string error;
  if (!gui::init(error)) {
    std::fprintf(stderr, "%s: %s\n", kFatalStart, error.c_str());
    return 1;
  }
  install_core_dialogs();
  Shell shell(options, std::move(context));
  try {
    shell.open();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kFatalStart, e.what());
    return 1;
  }
  gui::run();
  shell.shut_down();
  return 0;
}

}  // namespace quor::window
