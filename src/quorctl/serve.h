#pragma once
#include <memory>

#include "app/bridge.h"

namespace quor::quorctl {
// Test-only loopback server that serves the embedded page and bridges invoke/listen to the
// real core for browser tests. Returns the process exit status.
int serve(app::Dispatcher& dispatcher, std::shared_ptr<app::AppState> state, const std::shared_ptr<base::EventSink>& sink,
          int argc, char** argv);
}  // namespace quor::quorctl
