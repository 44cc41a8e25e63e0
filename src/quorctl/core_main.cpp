// quorctl-core: runs one core command through the same dispatcher as the window and prints
// every event and the answer as JSON lines. The way to drive the core without a window.
// People call `quorctl`, which hands over to this program for every command (see front.cpp).
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "app/bridge.h"
#include "base/answer_envelope.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "base/runtime.h"
#include "platform/memory.h"
#include "platform/os.h"
#include "platform/run_in_place.h"
#include "platform/update_swap.h"
#include "quorctl/usage.h"
#ifdef QUOR_WITH_SERVE
#include "quorctl/serve.h"
#endif

using namespace quor;
using quor::quorctl::usage;

namespace {

class PrintSink : public base::EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override { print(base::event_envelope(name, payload)); }
  void emit_for(const std::string& name, const Json& payload, const std::string& request) override {
    print(base::event_envelope(name, payload, &request));
  }
  void print(const Json& line) {
    std::lock_guard lk(mu_);
    std::string s = to_compact(line);
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  std::mutex mu_;
};

int run(int argc, char** argv) {
  platform::name_time_zone();
  bool wait = true;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--no-wait") == 0) {
    wait = false;
    ++i;
  }
  if (i >= argc) return usage();
  std::string name = argv[i++];
  if (name == "--help" || name == "-h") return usage(true);
#ifndef QUOR_WITH_SERVE
  // The browser-test bridge is a program of its own (quorctl-serve beside this one), so the
  // HTTP server library it needs is not loaded by every command.
  if (name == "serve") {
    try {
      auto self = platform::current_executable();
      return platform::run_in_place(self.parent_path() / ("quorctl-serve" + self.extension().string()), argc, argv);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quorctl: cannot start the test bridge: %s\n", e.what());
      return 2;
    }
  }
#endif

  // The build asks for the list to compile it into the front; that must not touch the
  // data folder of whoever builds.
  if (name == "--list") {
    for (auto& n : app::all_commands().names()) std::printf("%s\n", n.c_str());
    return 0;
  }

  // One command and the program ends (the test bridge serves many at once and keeps the
  // library's heap per thread).
  if (name != "serve") platform::share_one_heap();

  // Saves cut short by a crash or a kill leave their temporary files behind.
  base::remove_stale_temp_files(base::app_root());

  auto sink = std::make_shared<PrintSink>();
  auto state = std::make_shared<app::AppState>();
  app::Dispatcher dispatcher(app::all_commands(), state, sink);
#ifdef QUOR_WITH_SERVE
  if (name == "serve") return quorctl::serve(dispatcher, state, sink, argc - i, argv + i);
#endif

  Json args = Json::object();
  if (i < argc) {
    try {
      args = parse_strict(argv[i++]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quorctl: ARGS_JSON is not valid JSON: %s\n", e.what());
      return 2;
    }
  }
  if (i < argc) return usage();

  std::mutex mu;
  std::condition_variable cv;
  bool done = false, ok = false;
  std::string answer;  // the last line, written at once: the answer is not copied (it may hold megabytes)
  auto reply = [&](bool good, const Json& value) {
    std::string text = base::answer_envelope(good, value);
    std::lock_guard lk(mu);
    ok = good;
    answer = std::move(text);
    done = true;
    cv.notify_all();
  };
  if (!dispatcher.invoke(name, std::move(args), nullptr, reply)) reply(false, Json(app::command_not_found_text(name)));
  {
    std::unique_lock lk(mu);
    cv.wait(lk, [&] { return done; });
  }
  if (wait) base::activity().wait_idle();

  {
    std::lock_guard lk(sink->mu_);
    const std::string& s = answer;
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  // What the command started that must not outlive the launcher ends here, as when the window
  // closes; exit handlers are skipped below, so this is the one place it can happen.
  dispatcher.registry().run_shutdown_hooks();
  std::_Exit(ok ? 0 : 1);  // detached watcher threads must not hold the process open
}

}  // namespace

// A failure outside any command (the data folder cannot be made, the time zone cannot be
// named) ends the run with its text rather than with the runtime's bare abort.
int main(int argc, char** argv) {
  try {
    // The arguments as UTF-8 whatever the system's code page (a name like "Raw Jörg" in a
    // command's JSON would otherwise arrive ill-formed on Windows).
    const std::vector<std::string> args = platform::program_arguments(argc, argv);
    std::vector<char*> utf8_argv;
    utf8_argv.reserve(args.size() + 1);
    for (const auto& a : args) utf8_argv.push_back(const_cast<char*>(a.c_str()));
    utf8_argv.push_back(nullptr);
    return run(static_cast<int>(args.size()), utf8_argv.data());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorctl: %s\n", e.what());
    return 1;
  }
}
