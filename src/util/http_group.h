#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/temp_file.h"
#include "util/http.h"

// Many independent GETs at once on download_many's transfer group (the download session's,
// when one is open): the same bound, the same per-host limits learnt from the answers, HTTP/2
// where a host offers it. Unlike download_many, a failing request ends nothing but itself: its
// error goes to its own callback, which decides what follows and may queue further requests
// (a look-up, then the download it names).
namespace quor::util {

struct GroupRequest {
  // A GET: the address, the caller's headers and which of them carry a credential (dropped
  // once a redirect leads to another host), the cap on an answer kept in memory.
  HttpRequest request;
  // Empty: the answer is kept in memory. Otherwise the body is streamed into a temporary file
  // beside `dest` (claimed while it is written, hashed as it arrives), checked against
  // `expected` and handed to the callback unkept (GroupResult::file): the caller moves it onto
  // `dest` itself, under whatever lock that place asks for, or lets it go (removed).
  std::filesystem::path dest;
  ExpectedDigest expected;
  // A file body longer than this fails (body_too_large_text); 0 for no limit.
  uint64_t max_file_bytes = 0;
  // download_many's retries (broken transfers, 5xx and 429 after backoff, a bad digest once
  // more); false: one try, the caller decides what a failure means.
  bool retry = true;
};

// The end of one request: the final answer's status (0 when none arrived), address and
// headers, the body of an answer kept in memory, and the error of its last try (a status of
// 400 to 599 included), or none. A file request without error brings its verified body in
// `file`, still under its temporary name beside `dest`; nothing is left of a failed one.
struct GroupResult {
  HttpResponse response;
  std::exception_ptr error;
  platform::TempFile file;
};

using GroupDone = std::function<void(GroupResult)>;

class RequestGroup {
 public:
  // At most `max_parallel` transfers at once (QUOR_DOWNLOAD_PARALLEL overrides it).
  explicit RequestGroup(unsigned max_parallel = 64);
  ~RequestGroup();
  RequestGroup(const RequestGroup&) = delete;
  RequestGroup& operator=(const RequestGroup&) = delete;

  // Queues a request, started in the order queued once `delay` has passed (waited on the
  // clock of base/clock.h) and the group and its host have room. `done` runs on the thread
  // that runs the group, once, and may add further requests.
  void add(GroupRequest req, GroupDone done, std::chrono::milliseconds delay = {});

  // Runs until nothing is queued, waiting or running. A callback's exception or a cancel
  // ends it at once (the cancel with "Abgebrochen"): the transfers still running are dropped
  // with their temporary files and their callbacks never run.
  void run(const std::atomic<bool>* cancel = nullptr);

  struct Queue;

 private:
  unsigned bound_;
  std::unique_ptr<Queue> queue_;
};

}  // namespace quor::util
