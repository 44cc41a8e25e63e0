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

}  // namespace quor::launch
