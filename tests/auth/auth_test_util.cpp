#include "auth_test_util.h"

namespace quor::auth {
void register_commands(app::Registry& r);
}

namespace quor::auth::testing {

Bridge::Bridge() {
  app::Registry r;
  register_commands(r);
  d_ = std::make_unique<app::Dispatcher>(std::move(r), state, std::make_shared<app::NullSink>());
}

Answer Bridge::call(const std::string& name, Json args) {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  Answer a;
  bool handled = d_->invoke(name, std::move(args), nullptr, [&](bool ok, const Json& v) {
    std::lock_guard lk(mu);
    a.ok = ok;
    a.value = v;
    done = true;
    cv.notify_all();
  });
  if (!handled) return {false, Json("not handled")};
  std::unique_lock lk(mu);
  cv.wait(lk, [&] { return done; });
  return a;
}

}  // namespace quor::auth::testing
