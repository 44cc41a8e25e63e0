// `quorctl serve`: a loopback web server that lets an ordinary browser drive the real core
// through the launcher page, for browser tests. It serves the page and answers the page's
// bridge over HTTP (see web/launcher/src/lib/bridge.ts, the HTTP transport).
//
// It is a test tool, yet it runs commands that touch the player's data, so it is locked down:
// it binds 127.0.0.1 only, every request must carry the random token printed at start (as
// the X-Quor-Token header, the `token` query parameter or the cookie set from it), the Host
// header must name exactly the bound address (so a foreign page cannot reach it by DNS
// rebinding), and bridge requests from another origin are refused.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "app/bridge.h"
#include "base/answer_envelope.h"
#include "base/build_config.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "base/json_arriving.h"
#include "platform/file.h"
#include "platform/file_dialog.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "platform/update_swap.h"
#include "quorctl/http_server.h"
#include "quorctl/serve.h"

#include "util/text.h"
#include "window/assets.h"

namespace quor::quorctl {
namespace {

namespace fs = std::filesystem;

// The commands' events, to every connected event stream; each stream queues its own, so a
// slow reader never holds up the core.
class Broadcast : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override { send(base::event_envelope(name, payload)); }
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override {
    send(base::event_envelope(name, payload, &request));
  }
  void send(const Json& line) {
    const std::string data = to_compact(line);
    std::lock_guard lk(mu_);
    std::erase_if(streams_, [&](const std::weak_ptr<EventStream>& w) {
      auto s = w.lock();
      if (s) s->push(data);
      return !s;  // its page has gone
    });
  }

  void add(const std::shared_ptr<EventStream>& s) {
    std::lock_guard lk(mu_);
    if (closed_) s->close();
    streams_.push_back(s);
  }

  void close_all() {
    std::lock_guard lk(mu_);
    closed_ = true;
    for (auto& w : streams_)
      if (auto s = w.lock()) s->close();
  }

 private:
  std::mutex mu_;
  std::vector<std::weak_ptr<EventStream>> streams_;
  bool closed_ = false;
};

// A command's arguments from the request body: an empty body is no arguments, and a body that
// is not JSON reaches the dispatcher as a bytes payload, like the window's. A document among
// them becomes its argument within the body's own room.
std::optional<Json> read_arguments(std::string body) {
  if (body.empty()) return Json::object();
  try {
    return parse_strict_taking(std::move(body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A command's arguments read on the server's thread while its body arrives, a piece at a time:
// the studio's document is decoded as it comes instead of after the last byte, and no worker
// waits for a slow client.
class ArgumentsArriving : public BodyWatch {
 public:
  explicit ArgumentsArriving(size_t size) : json_(size) {}
  void arrived(std::string& body) override { json_.advance(body); }
  // On a worker, once the body is whole: as read_arguments above.
  std::optional<Json> finish(std::string& body) { return json_.finish(body); }

 private:
  ArrivingJson json_;
};

std::string random_token() {
  unsigned char bytes[32];
  platform::random_bytes(bytes, sizeof bytes);
  return util::hex_encode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

bool same_secret(const std::string& given, const std::string& token) {
  // Every byte is looked at whatever the first difference, so the time taken tells nothing.
  if (given.size() != token.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
  return diff == 0;
}

std::optional<std::string> cookie_value(const RequestHead& req, const std::string& name) {
  const std::string cookies(req.field("cookie").value_or(""));
  size_t pos = 0;
  while (pos < cookies.size()) {
    size_t end = cookies.find(';', pos);
    if (end == std::string::npos) end = cookies.size();
    std::string part = cookies.substr(pos, end - pos);
    size_t start = part.find_first_not_of(' ');
    if (start != std::string::npos) part = part.substr(start);
    if (part.starts_with(name + "=")) return part.substr(name.size() + 1);
    pos = end + 1;
  }
  return std::nullopt;
}

Response json_answer(bool ok, const Json& value) {
  Response r;
  r.content_type = "application/json";
  r.fields.emplace_back("Cache-Control", "no-store");
  r.body = base::answer_envelope(ok, value);
  return r;
}

std::string content_type_of(const std::string& path) { return std::string(assets::content_type_for(path)); }

// The page's files: from a folder when one is given (or no front end is embedded in this
// build), else from the table embedded in the program.
std::optional<std::string> page_file(const std::optional<fs::path>& root, const std::string& path) {
  std::string rel = path;
  if (rel.empty() || rel.back() == '/') rel += "index.html";
  if (root) {
    while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
    auto full = base::safe_join(*root, rel);
    if (!full || !fs::is_regular_file(*full)) return std::nullopt;
    try {
      return base::read_file(*full);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return assets::lookup(path);
}

// The launcher page of this build's checkout, for a build that embeds none (one with
// QUOR_BUILD_WEB off made while no page had been built): the build names the page's folder in a
// file beside the program, read at run time rather than compiled in, so no object holds the path.
std::optional<fs::path> page_folder_of_build() {
  fs::path named;
  try {
    named = platform::current_executable().parent_path() / "serve-page-folder.txt";
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "quorctl serve: cannot find its own program (%s)\n", e.what());
    return std::nullopt;
  }
  std::error_code ec;
  auto text = base::read_file(named, ec, 64 * 1024);
  if (!text) {
    std::fprintf(stderr, "quorctl serve: no page embedded and no folder named in %s (%s)\n", named.string().c_str(),
                 ec.message().c_str());
    return std::nullopt;
  }
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  return fs::path(*text);
}

int serve_usage() {
  std::fprintf(stderr,
               "usage: quorctl serve [--root DIR] [--exit-with-stdin] [--dialogs DIR]\n"
               "  Serves the launcher page on 127.0.0.1 at a random port and prints its address\n"
               "  with the access token. --root serves the page from DIR instead of the\n"
               "  embedded copy; --exit-with-stdin stops when standard input closes; --dialogs\n"
               "  answers file dialogs from DIR (see dialog_stand_in).\n");
  return 2;
}

// File dialogs for tests, in place of the desktop's: each dialog is written down in
// DIR/asked.json (an array of {save, title, name, folder}) and answered with the text of
// DIR/answer, which is removed once used (no such file: the dialog was cancelled). The page's
// dialogs and the core's go through the same rules as in the window (where they open).
void install_dialog_stand_in(const fs::path& dir) {
  auto mu = std::make_shared<std::mutex>();
  platform::set_file_dialog_provider([dir, mu](const platform::FileDialogRequest& r) -> std::optional<std::string> {
    std::lock_guard lk(*mu);
    Json asked = Json::array();
    if (auto old = base::read_file(dir / "asked.json")) asked = parse_strict(*old);
    asked.push_back({{"save", r.save}, {"title", r.title}, {"name", r.default_name}, {"folder", r.folder}});
    base::write_file_atomic(dir / "asked.json", asked.dump());
    auto answer = base::read_file(dir / "answer");
    if (!answer) return std::nullopt;
    if (auto ec = platform::remove_file(dir / "answer"))
      std::fprintf(stderr, "quorctl serve: the answer file stays: %s\n", ec.message().c_str());
    return *answer;
  });
}

// The page's dialog options as a core dialog request: its title, proposed name and first filter.
platform::FileDialogRequest dialog_request(const Json& options, bool save) {
  platform::FileDialogRequest r;
  r.save = save;
  if (!options.is_object()) return r;
  if (auto t = options.find("title"); t != options.end() && t->is_string()) r.title = *t;
  if (auto d = options.find("defaultPath"); d != options.end() && d->is_string()) r.default_name = *d;
  if (auto f = options.find("filters"); f != options.end() && f->is_array() && !f->empty() && (*f)[0].is_object()) {
    const Json& first = (*f)[0];
    if (auto n = first.find("name"); n != first.end() && n->is_string()) r.filter_name = *n;
    if (auto e = first.find("extensions"); e != first.end() && e->is_array())
      for (auto& x : *e)
        if (x.is_string()) r.extensions.push_back(x);
  }
  return r;
}

// What every request of the bridge shares: the core, the access rules and the routes.
class Bridge {
 public:
  Bridge(app::Dispatcher& dispatcher, std::shared_ptr<app::AppState> state, std::optional<fs::path> root,
         std::optional<fs::path> dialogs)
      : events_(std::make_shared<Broadcast>()),
        core_(dispatcher.registry(), std::move(state), events_),
        root_(std::move(root)),
        dialogs_(std::move(dialogs)),
        token_(random_token()) {}

  void set_address(uint16_t port, asio::any_io_executor executor) {
    host_ = "127.0.0.1:" + std::to_string(port);
    origin_ = "http://" + host_;
    executor_ = std::move(executor);
  }
  std::string page_address() const { return origin_ + "/?token=" + token_; }
  Broadcast& events() { return *events_; }
  app::Dispatcher& core() { return core_; }

  // On the server's thread, for a request the gate let in with its body whole; slow work goes
  // to the worker threads.
  void handle(Request req, const Respond& respond) {
    const std::string& path = req.head.path;
    const std::string& method = req.head.method;
    if (method == "POST" && path.starts_with(kInvoke)) {
      std::string name = path.substr(kInvoke.size());  // before the request is moved away
      return invoke(std::move(name), std::move(req), respond);
    }
    if (method == "POST" && path.starts_with(kShell)) return shell(path.substr(kShell.size()), std::move(req.body), respond);
    if (method == "POST") return respond(Response::text(404, "not found"));
    if (method != "GET" && method != "HEAD") return respond(Response::text(405, "method not allowed"));
    Response res = path == "/__quor/events" ? event_stream() : page(path);
    // A page opened with the token gets it as a cookie for the files it then fetches (the gate
    // let in no other token in the address).
    if (!path.starts_with("/__quor/") && req.head.query_param("token"))
      res.fields.emplace_back("Set-Cookie", "quor_token=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
    respond(std::move(res));
  }

  // The refusal of a request that may not reach the bridge or the page, from its head alone:
  // nothing is spent on a body before it; none when it may.
  std::optional<Response> gate(const RequestHead& req) const {
    if (req.field("host") != host_) return Response::text(400, "wrong host");
    bool allowed = false;
    if (req.path.starts_with("/__quor/")) {
      if (auto origin = req.field("origin"); origin && *origin != origin_) {
        allowed = false;
      } else if (req.path == "/__quor/events") {
        allowed = same_secret(req.query_param("token").value_or(""), token_);
      } else {
        allowed = same_secret(std::string(req.field("x-quor-token").value_or("")), token_);
      }
    } else if (auto given = req.query_param("token")) {
      allowed = same_secret(*given, token_);
    } else if (auto c = cookie_value(req, "quor_token")) {
      allowed = same_secret(*c, token_);
    }
    if (!allowed) return Response::text(403, "forbidden");
    return std::nullopt;
  }

  // A command's arguments are read while they arrive (ArgumentsArriving).
  static std::shared_ptr<BodyWatch> watch(const RequestHead& head) {
    if (head.method != "POST" || !head.path.starts_with(kInvoke)) return nullptr;
    return std::make_shared<ArgumentsArriving>(static_cast<size_t>(head.content_length));
  }

 private:
  static constexpr std::string_view kInvoke = "/__quor/invoke/";
  static constexpr std::string_view kShell = "/__quor/shell/";

  static bool is_command_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
  }

  // The body becomes the arguments on a worker thread, and the command runs there as on the
  // window's thread: one at a time. Its answer may come later from any thread.
  void invoke(std::string name, Request req, const Respond& respond) {
    if (!is_command_name(name)) return respond(json_answer(false, Json(app::command_not_found_text(name))));
    asio::post(workers_, [this, name = std::move(name), req = std::move(req), respond]() mutable {
      auto* arriving = dynamic_cast<ArgumentsArriving*>(req.watch.get());
      std::optional<Json> args = arriving ? arriving->finish(req.body) : read_arguments(std::move(req.body));
      auto answered = std::make_shared<std::atomic<bool>>(false);
      auto reply = [respond, answered](bool ok, const Json& value) {
        if (!answered->exchange(true)) respond(json_answer(ok, value));
      };
      bool known;
      {
        std::lock_guard lk(window_thread_);
        known = core_.invoke(name, std::move(args), nullptr, reply);
      }
      if (!known) respond(json_answer(false, Json(app::command_not_found_text(name))));
    });
  }

  void shell(const std::string& call, std::string body, const Respond& respond) {
    if (call.empty() ||
        !std::all_of(call.begin(), call.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
      return respond(Response::text(404, "not found"));
    if (call == "appVersion") return respond(json_answer(true, Json(build::kVersion)));
    // A browser tab has no window to move.
    if (call == "startDrag") return respond(json_answer(true, Json(nullptr)));
    // Dialogs and opening things with the system would act on the desktop of whoever runs
    // the tests; the browser page gets a refusal instead, or the stand-in's dialogs.
    if (dialogs_ && (call == "openDialog" || call == "saveDialog")) {
      asio::post(workers_, [call, body = std::move(body), respond] {
        const Json fields = value_or_fallback("a body that is no JSON asks with no options", Json::object(),
                                              [&] { return parse_strict(body); });
        auto options = fields.is_object() && fields.contains("options") ? fields["options"] : Json::object();
        auto chosen = platform::show_file_dialog(dialog_request(options, call == "saveDialog"));
        respond(json_answer(true, chosen ? Json(*chosen) : Json(nullptr)));
      });
      return;
    }
    respond(json_answer(false, Json("quorctl serve: " + call + " is not available in the browser")));
  }

  Response event_stream() {
    Response res;
    res.content_type = "text/event-stream";
    res.fields.emplace_back("Cache-Control", "no-store");
    res.events = std::make_shared<EventStream>(executor_);
    events_->add(res.events);
    return res;
  }

  Response page(const std::string& path) const {
    auto body = page_file(root_, path);
    if (!body) return Response::text(404, "not found");
    Response res;
    res.content_type = content_type_of(path.back() == '/' ? path + "index.html" : path);
    res.fields.emplace_back("Content-Security-Policy", assets::content_security_policy());
    res.fields.emplace_back("Cache-Control", "no-store");
    res.body = std::move(*body);
    return res;
  }

  std::shared_ptr<Broadcast> events_;
  app::Dispatcher core_;
  std::mutex window_thread_;  // sync commands run one at a time, as on the window's thread
  std::optional<fs::path> root_;
  std::optional<fs::path> dialogs_;
  std::string token_;
  std::string host_;
  std::string origin_;
  asio::any_io_executor executor_;
  asio::thread_pool workers_{4};
};

}  // namespace

int serve(app::Dispatcher& dispatcher, std::shared_ptr<app::AppState> state, const std::shared_ptr<base::EventSink>&,
          int argc, char** argv) {
  std::optional<fs::path> root;
  std::optional<fs::path> dialogs;
  bool exit_with_stdin = false;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc) {
      root = fs::path(argv[++i]);
    } else if (a == "--dialogs" && i + 1 < argc) {
      dialogs = fs::path(argv[++i]);
    } else if (a == "--exit-with-stdin") {
      exit_with_stdin = true;
    } else {
      return serve_usage();
    }
  }
  const bool embedded = !assets::is_placeholder();
  if (!root && !embedded) {
    root = page_folder_of_build();
    if (!root) return 1;
  }
  if (root && !fs::is_regular_file(*root / "index.html")) {
    std::fprintf(stderr, "quorctl serve: no launcher page in %s (build web/launcher first)\n", root->string().c_str());
    return 1;
  }

  // Stop requests go to one waiting thread so the server can stop cleanly.
  platform::block_stop_signals();

  if (dialogs) install_dialog_stand_in(*dialogs);

  // Events of the commands go to the page's event streams, not to standard output, which
  // carries only the address line.
  auto bridge = std::make_unique<Bridge>(dispatcher, std::move(state), root, dialogs);
  BodyRules rules;
  rules.gate = [&bridge](const RequestHead& head) { return bridge->gate(head); };
  rules.watch = &Bridge::watch;
  HttpServer server([&bridge](Request req, const Respond& respond) { bridge->handle(std::move(req), respond); },
                    std::move(rules));
  const auto port = server.bind_loopback();
  if (!port) {
    std::fprintf(stderr, "quorctl serve: cannot bind 127.0.0.1\n");
    return 1;
  }
  bridge->set_address(*port, server.executor());

  auto stop = [&] {
    bridge->events().close_all();
    server.stop();
  };
  platform::on_stop_signal(stop);
  if (exit_with_stdin) {
    std::thread([&] {
      char buf[256];
      while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
      }
      stop();
    }).detach();
  }

  std::printf("%s\n", bridge->page_address().c_str());
  std::fflush(stdout);
  server.run();
  bridge->events().close_all();
  bridge->core().registry().run_shutdown_hooks();
  std::fflush(stdout);
  std::_Exit(0);  // command tasks still running must not hold the process open
}

}  // namespace quor::quorctl
