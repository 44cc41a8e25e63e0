#pragma once
#include <cstddef>
#include <exception>
#include <functional>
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

// A stage planned but not yet run: its steps and the downloads they wait for. Stages whose
// files are known at once are joined into one plan, so their downloads share one transfer
// group while their events and failures keep the order of one stage after the other.
struct StagePlan {
  std::vector<Step> steps;
  std::vector<util::DownloadJob> jobs;

  // A stage that fails at its turn with `error` (one whose plan could not be made).
  static StagePlan failing(std::exception_ptr error);
  // Puts `later`'s steps after this plan's and its downloads after this plan's downloads.
  void append(StagePlan later);
  void run(unsigned max_parallel = 64);
};

}  // namespace quor::launch
