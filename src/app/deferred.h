#pragma once
#include <asio/awaitable.hpp>

#include "app/bridge.h"
#include "base/json.h"

namespace quor::app {

// Runs `work` as a coroutine on the task pool and answers a Deferred command with its value,
// or with the text of what it threw (an AppError's display text), as run_body does.
void answer_with(asio::awaitable<Json> work, Done done);

}  // namespace quor::app
