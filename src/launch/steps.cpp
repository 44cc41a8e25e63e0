#include "launch/steps.h"

namespace quor::launch {

void run_steps(std::vector<Step>& steps, std::vector<util::DownloadJob> jobs, unsigned max_parallel) {
  size_t done = 0, cur = 0;
  bool begun = false;
  auto advance = [&] {
    while (cur < steps.size()) {
      Step& s = steps[cur];
      if (!begun) {
        if (s.begin) s.begin();
        begun = true;
      }
      if (s.jobs_end > done) return;
      if (s.error) std::rethrow_exception(s.error);
      if (s.complete) s.complete();
      ++cur;
      begun = false;
    }
  };
  advance();
  // A step failing inside on_done ends download_many, which drops the transfers still
  // running and their temporary files.
  util::download_many(std::move(jobs), max_parallel, [&](size_t i) {
    done = i + 1;
    advance();
  });
  done = SIZE_MAX;
  advance();
}

StagePlan StagePlan::failing(std::exception_ptr error) {
  StagePlan plan;
  Step step;
  step.error = std::move(error);
  plan.steps.push_back(std::move(step));
  return plan;
}

void StagePlan::append(StagePlan later) {
  const size_t offset = jobs.size();
  for (auto& step : later.steps) {
    // A step waiting for none of its own stage's downloads still waits for every earlier
    // stage's, as it would have when run after them.
    step.jobs_end += offset;
    steps.push_back(std::move(step));
  }
  for (auto& job : later.jobs) jobs.push_back(std::move(job));
}

void StagePlan::run(unsigned max_parallel) { run_steps(steps, std::move(jobs), max_parallel); }

}  // namespace quor::launch
