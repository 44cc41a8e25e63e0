// `quorctl serve`: a loopback web server that lets an ordinary browser drive the real core
// through the launcher page, for browser tests. It serves the page and answers the page's
// bridge over HTTP (see web/launcher/src/lib/bridge.ts, the HTTP transport).
//
// It is a test tool, yet it runs commands that touch the player's data, so it is locked down:
// it binds 127.0.0.1 only, every request must carry the random token printed at start (as
// the X-Quor-Token header, the `token` query parameter or the cookie set from it), the Host
// header must name exactly the bound address (so a foreign page cannot reach it by DNS
// rebinding), and bridge requests from another origin are refused.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge.h"
#include "base/build_config.h"
#include "base/fileio.h"
#include "base/json.h"
#include "platform/file.h"
#include "platform/file_dialog.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/threads.h"
#include "quorctl/serve.h"

#include "util/text.h"
#include "window/assets.h"

namespace quor::quorctl {
namespace {

namespace fs = std::filesystem;

// One connected event stream: its own queue, so a slow reader never holds up the core.
struct Subscriber {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::string> queue;
  bool closed = false;
};

class Broadcast : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override { send(base::event_envelope(name, payload)); }
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override {
    send(base::event_envelope(name, payload, &request));
  }
  void send(const Json& line) {
    std::string data = to_compact(line);
    std::lock_guard lk(mu_);
    for (auto& s : subs_) {
      std::lock_guard sl(s->mu);
      s->queue.push_back(data);
      s->cv.notify_all();
    }
  }

  std::shared_ptr<Subscriber> subscribe() {
    auto s = std::make_shared<Subscriber>();
    std::lock_guard lk(mu_);
    if (closed_) s->closed = true;
    subs_.push_back(s);
    return s;
  }

  void unsubscribe(const std::shared_ptr<Subscriber>& s) {
    std::lock_guard lk(mu_);
    std::erase(subs_, s);
  }

  void close_all() {
    std::lock_guard lk(mu_);
    closed_ = true;
    for (auto& s : subs_) {
      std::lock_guard sl(s->mu);
      s->closed = true;
      s->cv.notify_all();
    }
  }

 private:
  std::mutex mu_;
  std::vector<std::shared_ptr<Subscriber>> subs_;
  bool closed_ = false;
};

// A command's arguments from the request body: an empty body is no arguments, and a body that
// is not JSON reaches the dispatcher as a bytes payload, like the window's. A document among
// them becomes its argument within the body's own room.
std::optional<Json> read_arguments(const httplib::Request& req, const httplib::ContentReader& content) {
  std::string body;
  // Reserved at once so a large body is not copied as it grows; the length is the client's
  // word, so only a sane one is taken.
  constexpr uint64_t kReserveAtMost = uint64_t{1} << 30;
  const uint64_t announced = req.get_header_value<uint64_t>("Content-Length");
  if (announced <= kReserveAtMost) platform::reserve_large(body, static_cast<size_t>(announced));
  content([&](const char* data, size_t len) {
    body.append(data, len);
    return true;
  });
  if (body.empty()) return Json::object();
  try {
    return parse_strict_taking(std::move(body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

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

std::optional<std::string> cookie_value(const httplib::Request& req, const std::string& name) {
  const std::string cookies = req.get_header_value("Cookie");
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

void answer_json(httplib::Response& res, bool ok, const Json& value) {
  Json body = Json::object();
  body[ok ? "ok" : "error"] = value;
  res.set_header("Cache-Control", "no-store");
  res.set_content(to_compact(body), "application/json");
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
  if (!root && !embedded) root = fs::path(build::kSourceDir) / "web" / "launcher" / "dist";
  if (root && !fs::is_regular_file(*root / "index.html")) {
    std::fprintf(stderr, "quorctl serve: no launcher page in %s (build web/launcher first)\n", root->string().c_str());
    return 1;
  }

  // Stop requests go to one waiting thread so the server can stop cleanly.
  platform::block_stop_signals();

  if (dialogs) install_dialog_stand_in(*dialogs);

  // Events of the commands go to the page's event streams, not to standard output, which
  // carries only the address line.
  auto events = std::make_shared<Broadcast>();
  app::Dispatcher core(dispatcher.registry(), std::move(state), events);
  std::mutex window_thread;  // sync commands run one at a time, as on the window's thread

  const std::string token = random_token();
  httplib::Server svr;
  svr.new_task_queue = [] { return new httplib::ThreadPool(32); };
  const int port = svr.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::fprintf(stderr, "quorctl serve: cannot bind 127.0.0.1\n");
    return 1;
  }
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string origin = "http://" + host;

  svr.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_header_value("Host") != host) {
      res.status = 400;
      res.set_content("wrong host", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool bridge = req.path.starts_with("/__quor/");
    bool allowed = false;
    if (bridge) {
      if (req.has_header("Origin") && req.get_header_value("Origin") != origin) {
        allowed = false;
      } else if (req.path == "/__quor/events") {
        allowed = same_secret(req.get_param_value("token"), token);
      } else {
        allowed = same_secret(req.get_header_value("X-Quor-Token"), token);
      }
    } else if (req.has_param("token")) {
      allowed = same_secret(req.get_param_value("token"), token);
      // The page's own files (scripts, pictures) are then fetched with the cookie.
      if (allowed) res.set_header("Set-Cookie", "quor_token=" + token + "; Path=/; HttpOnly; SameSite=Strict");
    } else if (auto c = cookie_value(req, "quor_token")) {
      allowed = same_secret(*c, token);
    }
    if (!allowed) {
      res.status = 403;
      res.set_content("forbidden", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The body is read here rather than kept in the request, so the text of a large argument (a
  // studio document) is gone once it is read, not held beside it until the command answers.
  svr.Post(R"(/__quor/invoke/([A-Za-z0-9_]+))",
           [&](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
             const std::string name = req.matches[1];
             std::optional<Json> args = read_arguments(req, content);
             auto done = std::make_shared<std::promise<std::pair<bool, Json>>>();
             auto answered = std::make_shared<std::atomic<bool>>(false);
             auto reply = [done, answered](bool ok, const Json& value) {
               if (!answered->exchange(true)) done->set_value({ok, value});
             };
             bool known;
             {
               std::lock_guard lk(window_thread);
               known = core.invoke(name, std::move(args), nullptr, reply);
             }
             if (!known) {
               answer_json(res, false, Json(app::command_not_found_text(name)));
               return;
             }
             auto [ok, value] = done->get_future().get();
             answer_json(res, ok, value);
           });
  svr.Post(R"(/__quor/invoke/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    answer_json(res, false, Json(app::command_not_found_text(std::string(req.matches[1]))));
  });

  svr.Post(R"(/__quor/shell/([A-Za-z]+))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string call = req.matches[1];
    if (call == "appVersion") return answer_json(res, true, Json(build::kVersion));
    // A browser tab has no window to move.
    if (call == "startDrag") return answer_json(res, true, Json(nullptr));
    // Dialogs and opening things with the system would act on the desktop of whoever runs
    // the tests; the browser page gets a refusal instead, or the stand-in's dialogs.
    if (dialogs && (call == "openDialog" || call == "saveDialog")) {
      Json body = Json::object();
      try {
        body = parse_strict(req.body);
      } catch (const std::exception&) {
        body = Json::object();
      }
      auto options = body.is_object() && body.contains("options") ? body["options"] : Json::object();
      auto chosen = platform::show_file_dialog(dialog_request(options, call == "saveDialog"));
      return answer_json(res, true, chosen ? Json(*chosen) : Json(nullptr));
    }
    answer_json(res, false, Json("quorctl serve: " + call + " is not available in the browser"));
  });

  svr.Get("/__quor/events", [&](const httplib::Request&, httplib::Response& res) {
    auto sub = events->subscribe();
    res.set_header("Cache-Control", "no-store");
    res.set_chunked_content_provider(
        "text/event-stream",
        [sub](size_t, httplib::DataSink& out) {
          std::unique_lock lk(sub->mu);
          sub->cv.wait_for(lk, std::chrono::seconds(15), [&] { return sub->closed || !sub->queue.empty(); });
          if (sub->closed) return false;
          std::string chunk;
          if (sub->queue.empty()) {
            chunk = ": keep-alive\n\n";  // finds closed connections while nothing happens
          } else {
            while (!sub->queue.empty()) {
              chunk += "data: " + sub->queue.front() + "\n\n";
              sub->queue.pop_front();
            }
          }
          lk.unlock();
          return out.write(chunk.data(), chunk.size());
        },
        [events, sub](bool) { events->unsubscribe(sub); });
  });

  svr.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    auto body = page_file(root, req.path);
    if (!body) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.set_header("Content-Security-Policy", assets::content_security_policy());
    res.set_header("Cache-Control", "no-store");
    res.set_content(*body, content_type_of(req.path.back() == '/' ? req.path + "index.html" : req.path));
  });

  auto stop = [&] {
    events->close_all();
    svr.stop();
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

  std::printf("%s/?token=%s\n", origin.c_str(), token.c_str());
  std::fflush(stdout);
  svr.listen_after_bind();
  events->close_all();
  core.registry().run_shutdown_hooks();
  std::fflush(stdout);
  std::_Exit(0);  // command tasks still running must not hold the process open
}

}  // namespace quor::quorctl
