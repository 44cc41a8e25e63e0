#pragma once
// Threads for blocking work (archives, child processes, file scans), started only when a job
// finds none idle, up to a ceiling. Most commands run one blocking job or none: starting every
// thread at the first job cost each such command tens of milliseconds, more on a loaded
// machine, before any work began.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quor::base {

class BlockingPool {
 public:
  explicit BlockingPool(std::size_t ceiling) : ceiling_(ceiling) {}
  // Lets the jobs already queued finish, then ends the threads.
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  void post(std::function<void()> job);

  std::size_t started() const;
  std::size_t idle() const;

 private:
  void serve();

  const std::size_t ceiling_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace quor::base
