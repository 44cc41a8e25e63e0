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
  if constexpr (std::is_void_v<T>) {
    co_await std::move(work);
    co_return nullptr;
  } else {
    co_return JsonCodec<T>::write(co_await std::move(work));
  }
}

template <class T>
struct AwaitedAnswer;
template <class T>
struct AwaitedAnswer<asio::awaitable<T>> {
  using type = T;
};

// A Deferred body: `start` receives the bound arguments and returns the coroutine that computes
// the answer, which the answer type's own codec writes.
//   r.add_deferred("import_profile", [](const ImportArgs& a, Ctx& c) { return import_pack(c.events, a.src); });
template <class F>
void Registry::add_deferred(std::string name, F start) {
  using A = typename BodyTraits<F>::args;
  using T = typename AwaitedAnswer<typename BodyTraits<F>::answer>::type;
  static_assert(!std::is_same_v<T, Json>, "a command declares the type of its answer, not bare JSON");
  insert(Command{std::move(name),
                 Mode::Deferred,
                 params_of<A>(),
                 {},
                 [start = std::move(start)](Args& in, Ctx& c, Done done) {
                   A a = in.bind<A>();
                   answer_with(written_answer<T>(start(a, c)), std::move(done));
                 },
                 result_of<T>()});
}

}  // namespace quor::app
