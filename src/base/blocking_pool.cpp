#include "base/blocking_pool.h"

namespace quor::base {

BlockingPool::~BlockingPool() {
  {
    std::lock_guard lk(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void BlockingPool::post(std::function<void()> job) {
  std::lock_guard lk(mu_);
  jobs_.push_back(std::move(job));
  if (idle_ >= jobs_.size() || threads_.size() == ceiling_) {
    cv_.notify_one();
    return;
  }
  // The new thread takes a job itself; an idle one may take this one first, which is as good.
  threads_.emplace_back([this] { serve(); });
}

std::size_t BlockingPool::started() const {
  std::lock_guard lk(mu_);
  return threads_.size();
}

std::size_t BlockingPool::idle() const {
  std::lock_guard lk(mu_);
  return idle_;
}

void BlockingPool::serve() {
  std::unique_lock lk(mu_);
  for (;;) {
    ++idle_;
    cv_.wait(lk, [&] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;  // stopping, nothing left
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lk.unlock();
    job();
    job = nullptr;  // its captures go before the thread waits again
    lk.lock();
  }
}

}  // namespace quor::base
