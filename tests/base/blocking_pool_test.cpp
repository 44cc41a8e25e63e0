#include "base/blocking_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>

using quor::base::BlockingPool;

namespace {

// Waits until every started thread of the pool waits for work again.
void wait_all_idle(const BlockingPool& pool) {
  while (pool.idle() < pool.started()) std::this_thread::yield();
}

}  // namespace

TEST(BlockingPool, StartsNoThreadBeforeTheFirstJobAndReusesAnIdleOne) {
  BlockingPool pool(64);
  EXPECT_EQ(pool.started(), 0u);
  for (int i = 0; i < 5; ++i) {
    std::promise<int> done;
    pool.post([&done, i] { done.set_value(i); });
    EXPECT_EQ(done.get_future().get(), i);
    wait_all_idle(pool);
  }
  EXPECT_EQ(pool.started(), 1u);
}

TEST(BlockingPool, JobsThatWaitForEachOtherGetAThreadEach) {
  // Blocking jobs may wait on one another (a scan's helpers, a child and its reader): a job
  // queued behind a waiting one would never run.
  const int kJobs = 16;
  BlockingPool pool(64);
  std::latch all_running(kJobs);
  std::atomic<int> done{0};
  for (int i = 0; i < kJobs; ++i)
    pool.post([&] {
      all_running.arrive_and_wait();
      ++done;
    });
  all_running.wait();
  while (done < kJobs) std::this_thread::yield();
  EXPECT_EQ(pool.started(), static_cast<size_t>(kJobs));
}

TEST(BlockingPool, AtTheCeilingJobsWaitForAFreeThreadAndAllRun) {
  BlockingPool pool(2);
  std::atomic<int> done{0};
  for (int i = 0; i < 10; ++i)
    pool.post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++done;
    });
  while (done < 10) std::this_thread::yield();
  EXPECT_EQ(pool.started(), 2u);
}

TEST(BlockingPool, QueuedJobsFinishBeforeThePoolEnds) {
  std::atomic<int> done{0};
  {
    BlockingPool pool(1);
    for (int i = 0; i < 5; ++i) pool.post([&] { ++done; });
  }
  EXPECT_EQ(done, 5);
}
