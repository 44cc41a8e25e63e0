#pragma once
#include <asio/awaitable.hpp>

#include "app/bridge.h"
#include "base/json.h"
#include "base/record.h"

namespace quor::app {

// Runs `work` as a coroutine on the task pool and answers a Deferred command with its value,
// or with the text of what it threw (an AppError's display text), as run_body does.
void answer_with(asio::awaitable<Json> work, Done done);

template <class T>
asio::awaitable<Json> written_answer(asio::awaitable<T> work) {
  co_return JsonCodec<T>::write(co_await std::move(work));
}

// A Deferred body that answers a T: `start` binds the arguments and returns the coroutine
// that computes the answer, which T's own codec writes.
//   r.add_deferred("import_profile", {...}, answers_later<ImportedProfile>([](Args& a, Ctx& c) {
//     return import_pack(c.events, a.text("src")); }));
template <class T, class F>
AnswersLater<T> answers_later(F start) {
  static_assert(std::is_same_v<std::invoke_result_t<F&, Args&, Ctx&>, asio::awaitable<T>>,
                "the body must compute the declared answer");
  return {[start = std::move(start)](Args& a, Ctx& c, Done done) {
    answer_with(written_answer<T>(start(a, c)), std::move(done));
  }};
}

}  // namespace quor::app
