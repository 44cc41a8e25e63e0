#pragma once
// The transfer group behind download_many and RequestGroup: one libcurl multi handle with the
// connections it keeps, the easy handles it reuses and what it learnt about each host.
// Private to util: callers use util/http.h and util/http_group.h.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "util/http_internal.h"
#include "util/transfer_wake.h"

namespace quor::util::pool_internal {

using namespace http_internal;

// Connections one host gets over HTTP/1.1: a start that every server tolerates, and a cap
// no mirror should ever see from one player. Over HTTP/2 one connection carries the streams.
constexpr unsigned kHostStart = 8;
constexpr unsigned kHostCap = 16;
constexpr unsigned kStreamCap = 64;
constexpr unsigned kHostFloor = 2;

// The header lines of one transfer; they must outlive it on its handle.
struct HeaderList {
  curl_slist* list = nullptr;
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() { curl_slist_free_all(list); }
  void add(const std::string& line) {
    auto* n = curl_slist_append(list, line.c_str());
    if (!n) throw std::bad_alloc();
    list = n;
  }
};

struct MultiJob {
  size_t index = 0;
  const DownloadJob* job = nullptr;
  std::string host;
  std::optional<DigestAlgo> algo;
  std::unique_ptr<FileSink> file;   // a download into its destination
  std::unique_ptr<MemorySink> mem;  // a fetch into memory (empty dest)
  HeaderList headers;               // the caller's own headers, if any
  bool follow = true;               // redirects followed by libcurl (else handed back)
  bool hand_over = false;           // a verified file stays unkept for the caller
  Transfer t;
  CURL* h = nullptr;
  Sink* sink() { return file ? static_cast<Sink*>(file.get()) : mem.get(); }
  void discard() {
    if (file) file->discard();
  }
};

// What one host may carry at once, learnt from its answers: grows by one per healthy answer
// up to the cap of its protocol, halves on a failure or a busy answer.
struct HostState {
  unsigned limit = kHostStart;
  unsigned running = 0;
  bool multiplexed = false;

  unsigned cap() const { return multiplexed ? kStreamCap : kHostCap; }
  bool can_start() const { return running < limit; }
  void healthy(bool http2) {
    if (http2 && !multiplexed) {
      multiplexed = true;
      limit = kStreamCap;
    }
    limit = std::min(cap(), limit + 1);
  }
  void strained() { limit = std::max(kHostFloor, limit / 2); }
};

// A retry waiting for its time.
struct Pending {
  SteadyClock::time_point ready;
  size_t index;
  bool fresh;  // on a new connection
};

class RequestGroupRun;

class DownloadPool {
 public:
  DownloadPool();
  ~DownloadPool();
  DownloadPool(const DownloadPool&) = delete;
  DownloadPool& operator=(const DownloadPool&) = delete;

  // With `memory_out`, the one job's body is fetched into it, at most `memory_max` bytes.
  void run(const std::vector<DownloadJob>& jobs, unsigned bound, const std::function<void(size_t)>& on_done,
           const std::atomic<bool>* cancel, std::string* memory_out, uint64_t memory_max = 0);

 private:
  friend class RequestGroupRun;
  CURL* handle() { return take_handle(idle_); }
  void start(std::unique_ptr<MultiJob> j, bool fresh);
  // Removes a transfer and hands back its job.
  std::unique_ptr<MultiJob> take(CURL* h);
  // Ends every transfer still running (a failure or a cancel) and removes its temporary file.
  void drop_all() {
    while (!running_.empty()) take(running_.begin()->first)->discard();
  }
  // Runs what is due and reports whether any transfer ended (its message waits in the queue).
  void perform();
  Outcome settle(MultiJob& j, CURLcode rc, std::exception_ptr& error, std::optional<Ms>& wait);
  std::unique_ptr<MultiJob> make_job(const DownloadJob& job, size_t i, std::string host, bool memory, uint64_t memory_max,
                                     uint64_t file_max = 0);
  // Waits until a transfer moves or `due` has passed (nullopt: the transfers alone; at most
  // 200 ms, so a cancel is seen); with no transfer running, sleeps out `due` on the core's clock.
  void wait(std::optional<Ms> due, const std::atomic<bool>* cancel);
  // Learns from a finished transfer what its host may carry.
  void learn(const MultiJob& j, Outcome o);

  CURLM* m_;
  std::map<CURL*, std::unique_ptr<MultiJob>> running_;
  std::vector<CURL*> idle_;
  std::map<std::string, HostState> hosts_;
};

// The bound asked for, unless QUOR_DOWNLOAD_PARALLEL sets another.
unsigned parallel_bound(unsigned requested);

// Runs `fn` on the download session's group, or on a group of its own outside a session.
void with_pool(const std::function<void(DownloadPool&)>& fn);

}  // namespace quor::util::pool_internal
