#pragma once
// Shared helpers of the account and sign-in tests.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/bridge.h"
#include "app/error.h"
#include "app/events.h"
#include "auth/token_store.h"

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

}  // namespace quor::auth::testing
