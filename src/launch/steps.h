#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "util/http.h"

namespace quor::launch {

// One unit of a stage that, done one after another, would emit its event, wait for its
// downloads and then finish (unpack, emit). Its downloads are jobs with indices below
// `jobs_end`; a step never waits for a job of a later step.
struct Step {
  std::function<void()> begin;
  size_t jobs_end = 0;
  std::function<void()> complete;
  // A failure found while planning (unsafe path, unreadable checksum): thrown once the
  // step's earlier downloads are done, as the sequential run would meet it.
  std::exception_ptr error;
};

// Runs the downloads in parallel while the steps' events, unpacking and failures happen in
// exactly the order of a sequential run: a step begins when every earlier step completed.
void run_steps(std::vector<Step>& steps, std::vector<util::DownloadJob> jobs, unsigned max_parallel = 64);

// The download session of the launch running on this thread, opened when the launch first
// goes to the network: from then on its stages share connections as one session would, and
// a launch that finds everything in place never loads the HTTP library and the thirty-odd
// libraries it pulls in, which cost a warm launch more than all of its checks.
class LaunchDownloads {
 public:
  LaunchDownloads();
  ~LaunchDownloads();
  LaunchDownloads(const LaunchDownloads&) = delete;
  LaunchDownloads& operator=(const LaunchDownloads&) = delete;

 private:
  friend void open_launch_downloads();
  LaunchDownloads* outer_;
  std::optional<util::DownloadSession> session_;
};

// Opens the session of this thread's launch unless it is open; outside a launch nothing.
// Called before every transfer a launch stage makes.
void open_launch_downloads();

}  // namespace quor::launch
