/*
 * Stands in for `quorctl serve` where it is not built: every call fails.
 */
#include <cstdio>

#include "quorctl/serve.h"

namespace quor::quorctl {
int serve(app::Dispatcher&, std::shared_ptr<app::AppState>, std::shared_ptr<app::EventSink>, int, char**) {
  std::fprintf(stderr, "quorctl: serve is not built in this configuration\n");
  // The same status usage() gives a wrong call.
  return 2;
}
}  // namespace quor::quorctl
