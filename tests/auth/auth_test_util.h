#pragma once
// Shared helpers of the account and sign-in tests.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/bridge.h"
#include "auth/token_store.h"
#include "base/error.h"
#include "base/events.h"

namespace quor::auth::testing {

// Installs a fresh in-memory credential store for the lifetime of the object.
struct MemoryStore {
  std::shared_ptr<MemoryTokenBackend> mem = std::make_shared<MemoryTokenBackend>();
  MemoryStore() { set_token_backend(mem); }
  ~MemoryStore() { set_token_backend(std::make_shared<MemoryTokenBackend>()); }
};

struct Answer {
  bool ok = false;
  Json value;
};

// Runs one command through the real dispatcher with only this module's commands.
class Bridge {
 public:
  Bridge();
  Answer call(const std::string& name, Json args = Json::object());
  // Hands the command over the way the window thread does and returns at once; `reply` gets
  // the answer whenever the command gives it.
  bool start(const std::string& name, Json args, app::Dispatcher::Reply reply);
  std::shared_ptr<app::AppState> state = std::make_shared<app::AppState>();

 private:
  std::unique_ptr<app::Dispatcher> d_;
};

// The display text of the AppError that `fn` throws, or "" when it throws none.
template <class F>
std::string error_text(F&& fn) {
  try {
    fn();
  } catch (const AppError& e) {
    return e.what();
  }
  return "";
}

// True when the program is on PATH.
bool have(const char* tool);
// This test binary, for running some of its own tests in another environment.
std::string self_exe();
struct SessionRun {
  int status;
  std::string out;
};

// Runs a shell command: its exit status and standard output (and error, when the command
// redirects it).
SessionRun run_command(const std::string& cmd);
std::string sh(const std::string& cmd);
std::string quorctl_path();

// Runs `inner` (bash) on a private D-Bus session bus that can start no service by itself,
// with HOME, the XDG folders and QUOR_AUTH_SESSION_DIR set to `dir`. With `with_keyring`, a
// GNOME Keyring unlocked with a throw-away password serves the Secret Service on that bus.
SessionRun run_in_private_session(const std::filesystem::path& dir, bool with_keyring, const std::string& inner);

}  // namespace quor::auth::testing
