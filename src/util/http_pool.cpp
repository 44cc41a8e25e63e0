#include <deque>

#include "base/clock.h"
#include "util/download_pool.h"

// Many downloads at once on one transfer group: per-host limits learnt from the answers,
// retries waiting their turn, results and the first failure in job order.
namespace quor::util {

using namespace http_internal;

namespace pool_internal {

DownloadPool::DownloadPool() : m_(curl_multi_init()) {
  if (!m_) throw AppError::http("builder error: cannot create a transfer group");
  curl_multi_setopt(m_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
  curl_multi_setopt(m_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kHostCap));
  curl_multi_setopt(m_, CURLMOPT_MAX_CONCURRENT_STREAMS, static_cast<long>(kStreamCap));
  // Room for every host's connections between the stages of a launch.
  curl_multi_setopt(m_, CURLMOPT_MAXCONNECTS, static_cast<long>(4 * kHostCap));
}

DownloadPool::~DownloadPool() {
  drop_all();
  for (CURL* h : idle_) curl_easy_cleanup(h);
  curl_multi_cleanup(m_);
}

void DownloadPool::start(std::unique_ptr<MultiJob> j, bool fresh) {
  CURL* h = handle();
  j->h = h;
  j->t = Transfer{};
  j->t.sink = j->sink();
  j->t.follow = j->follow;
  // Mostly small objects: the large receive buffer of a single big download would cost
  // more to set up per transfer than the object itself.
  setup_handle(h, j->t.errbuf, kSmallReceiveBuffer);
  j->t.stall_secs = stall_window_secs();
  j->t.install(h);
  curl_easy_setopt(h, CURLOPT_URL, j->job->url.c_str());
  if (j->follow) {
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  }
  if (j->headers.list) curl_easy_setopt(h, CURLOPT_HTTPHEADER, j->headers.list);
  // Over TLS, wait for a connection that may turn out to multiplex (HTTP/2) rather than open
  // a new one per transfer; plain HTTP/1.1 gains nothing from waiting.
  if (j->job->url.starts_with("https:")) curl_easy_setopt(h, CURLOPT_PIPEWAIT, 1L);
  if (fresh) curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_PRIVATE, j.get());
  hosts_[j->host].running++;
  curl_multi_add_handle(m_, h);
  running_.emplace(h, std::move(j));
}

std::unique_ptr<MultiJob> DownloadPool::take(CURL* h) {
  auto it = running_.find(h);
  auto j = std::move(it->second);
  running_.erase(it);
  curl_multi_remove_handle(m_, h);
  hosts_[j->host].running--;
  idle_.push_back(h);  // reset when it is handed out again (the job still reads its info)
  return j;
}

void DownloadPool::perform() {
  int still = 0;
  CURLMcode mc = curl_multi_perform(m_, &still);
  if (mc != CURLM_OK) throw AppError::http(std::string("error sending request: ") + curl_multi_strerror(mc));
}

void DownloadPool::learn(const MultiJob& j, Outcome o) {
  HostState& host = hosts_[j.host];
  if (o == Outcome::Ok) {
    long version = 0;
    curl_easy_getinfo(j.h, CURLINFO_HTTP_VERSION, &version);
    host.healthy(version == CURL_HTTP_VERSION_2_0 || version == CURL_HTTP_VERSION_3);
  } else if (o == Outcome::Transient) {
    host.strained();
  }
}

namespace {
thread_local DownloadPool* t_current_pool = nullptr;
// The outermost open session's slot for its group, filled at the session's first transfer.
thread_local std::shared_ptr<void>* t_session_slot = nullptr;
}  // namespace

// Verifies and installs a finished attempt (or only verifies one that is handed over). The error
// is the one a sequential download would have thrown; the outcome says whether trying again may
// help.
Outcome DownloadPool::settle(MultiJob& j, CURLcode rc, std::exception_ptr& error, std::optional<Ms>& wait) {
  try {
    char* eff = nullptr;
    curl_easy_getinfo(j.h, CURLINFO_EFFECTIVE_URL, &eff);
    const std::string final_url = eff ? eff : j.job->url;
    if (rc != CURLE_OK) {
      long redirects = 0;
      curl_easy_getinfo(j.h, CURLINFO_REDIRECT_COUNT, &redirects);
      const bool retry = j.t.may_retry(rc);
      try {
        j.t.fail(rc, final_url, redirects > 0);
      } catch (...) {
        return settle_error(error, retry ? Outcome::Transient : Outcome::Final);
      }
    }
    if (j.sink()->error) std::rethrow_exception(j.sink()->error);
    long status = 0;
    curl_easy_getinfo(j.h, CURLINFO_RESPONSE_CODE, &status);
    if (auto failed = failing_status(status, final_url, j.t.headers, error, wait)) return *failed;
    if (!j.file) return Outcome::Ok;
    if (j.hand_over) return verify_body(*j.file, j.job->dest, j.job->expected, j.algo, error);
    return install_body(*j.file, j.job->dest, j.job->expected, j.algo, error);
  } catch (...) {
    return settle_error(error, Outcome::Final);
  }
}

std::unique_ptr<MultiJob> DownloadPool::make_job(const DownloadJob& job, size_t i, std::string host, bool memory,
                                                 uint64_t memory_max, uint64_t file_max) {
  auto j = std::make_unique<MultiJob>();
  j->index = i;
  j->job = &job;
  j->host = std::move(host);
  if (memory) {
    j->mem = std::make_unique<MemorySink>(BodyLimit(job.url, memory_max));
    return j;
  }
  j->algo = checked_algo(job.dest, job.expected);
  ensure_parent(job.dest);
  j->file = std::make_unique<FileSink>(job.dest, j->algo, nullptr, BodyLimit(job.url, file_max));
  return j;
}

void DownloadPool::wait(std::optional<Ms> due, const std::atomic<bool>* cancel) {
  if (running_.empty()) {
    // Only requests waiting for their time: the wait is the clock's (a test's clock just moves on).
    if (!due || due->count() == 0) return;
    if (cancel)
      wait_unless_cancelled(*due, cancel);
    else
      base::clock().sleep_for(*due);
    return;
  }
  const int timeout = static_cast<int>(std::min<Ms::rep>(200, due ? due->count() : 200));
  CURLMcode mc = curl_multi_poll(m_, nullptr, 0, timeout, nullptr);
  if (mc != CURLM_OK) throw AppError::http(std::string("error sending request: ") + curl_multi_strerror(mc));
}

void DownloadPool::run(const std::vector<DownloadJob>& jobs, unsigned bound, const std::function<void(size_t)>& on_done,
                       const std::atomic<bool>* cancel, std::string* memory_out, uint64_t memory_max) {
  const size_t n = jobs.size();
  std::vector<std::exception_ptr> errors(n);
  std::vector<bool> done(n, false);
  std::vector<RetryBudget> budgets(n, RetryBudget(RetryTimes{}));
  std::vector<Pending> pending;
  size_t reported = 0, first_fail = n;
  // Each job's host, parsed once: the loop asks whether a host is free on every turn.
  std::vector<std::string> origins;
  origins.reserve(n);
  for (const auto& job : jobs) origins.push_back(origin_of(job.url));
  // The jobs not yet started, per host in job order: a host at its limit holds back only its
  // own later jobs, so another host's (a launch's asset objects behind its libraries) start
  // at once.
  std::map<std::string, std::deque<size_t>> waiting;
  for (size_t i = 0; i < n; ++i) waiting[origins[i]].push_back(i);

  struct Cleanup {
    DownloadPool* p;
    ~Cleanup() { p->drop_all(); }
  } cleanup{this};

  auto record_failure = [&](size_t i, std::exception_ptr e) {
    errors[i] = std::move(e);
    done[i] = true;
    if (i >= first_fail) return;
    first_fail = i;
    // Later jobs would never have run one after another: drop them (collected first, as
    // taking a transfer changes the map).
    std::vector<CURL*> later;
    for (auto& [h, j] : running_)
      if (j->index > i) later.push_back(h);
    for (CURL* h : later) take(h)->discard();
    std::erase_if(pending, [&](const Pending& p) { return p.index > i; });
  };
  auto try_start = [&](size_t i, bool fresh) {
    try {
      start(make_job(jobs[i], i, origins[i], memory_out != nullptr, memory_max), fresh);
    } catch (...) {
      record_failure(i, std::current_exception());
    }
  };
  auto host_free = [&](size_t i) { return hosts_[origins[i]].can_start(); };
  // The earliest job waiting to start whose host has room (the earliest of all with
  // `any_host`); none at or after a failure.
  auto earliest_waiting = [&](bool any_host) -> std::deque<size_t>* {
    std::deque<size_t>* best = nullptr;
    for (auto& entry : waiting) {
      std::deque<size_t>& queue = entry.second;
      if (queue.empty() || queue.front() >= first_fail || (!any_host && !hosts_[entry.first].can_start())) continue;
      if (!best || queue.front() < best->front()) best = &queue;
    }
    return best;
  };

  for (;;) {
    if (cancel && cancel->load()) throw cancelled_error();
    // Retries due first (they belong to earlier jobs), then new jobs in order.
    std::sort(pending.begin(), pending.end(), [](auto& a, auto& b) { return a.index < b.index; });
    for (auto it = pending.begin(); it != pending.end() && running_.size() < bound;) {
      if (it->ready > base::clock().now() || !host_free(it->index)) {
        ++it;
        continue;
      }
      Pending p = *it;
      it = pending.erase(it);
      try_start(p.index, p.fresh);
    }
    while (running_.size() < bound) {
      std::deque<size_t>* queue = earliest_waiting(false);
      if (!queue) break;
      const size_t i = queue->front();
      queue->pop_front();
      try_start(i, false);
    }
    while (reported < n && done[reported] && !errors[reported]) {
      if (on_done) on_done(reported);
      ++reported;
    }
    if (running_.empty() && pending.empty() && !earliest_waiting(true)) break;

    perform();
    int left = 0;
    bool freed = false;
    while (CURLMsg* msg = curl_multi_info_read(m_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      freed = true;
      CURL* h = msg->easy_handle;
      CURLcode rc = msg->data.result;
      auto j = take(h);
      std::exception_ptr error;
      std::optional<Ms> wait;
      Outcome o = settle(*j, rc, error, wait);
      learn(*j, o);
      const size_t i = j->index;
      if (o == Outcome::Ok) {
        if (memory_out) *memory_out = std::move(j->mem->out);
        done[i] = true;
        continue;
      }
      j->discard();
      if (auto retry = budgets[i].next(o, wait))
        pending.push_back({base::clock().now() + retry->wait, i, retry->fresh});
      else
        record_failure(i, error);
    }
    // A freed slot is refilled at once; waiting for the other transfers first would leave
    // it idle for up to a whole answer time.
    if (freed) continue;
    TransferWake wake(base::clock().now());
    for (const auto& p : pending) wake.queued(p.ready, running_.size() < bound && host_free(p.index));
    wait(wake.after(), cancel);
  }
  if (first_fail < n) std::rethrow_exception(errors[first_fail]);
}

unsigned parallel_bound(unsigned requested) {
  long env = env_long("QUOR_DOWNLOAD_PARALLEL", 0);
  unsigned n = env > 0 ? static_cast<unsigned>(std::min(env, 256L)) : requested;
  return n == 0 ? 1 : n;
}

void with_pool(const std::function<void(DownloadPool&)>& fn) {
  ensure_client();  // the shared caches must exist before the first handle is set up
  if (!t_current_pool && t_session_slot) {
    auto pool = std::make_shared<DownloadPool>();
    t_current_pool = pool.get();
    *t_session_slot = std::move(pool);
  }
  if (t_current_pool) return fn(*t_current_pool);
  DownloadPool pool;
  fn(pool);
}

}  // namespace pool_internal

using namespace pool_internal;

DownloadSession::DownloadSession() {
  if (!t_session_slot) t_session_slot = &pool_;
}

DownloadSession::~DownloadSession() {
  if (t_session_slot != &pool_) return;
  t_session_slot = nullptr;
  t_current_pool = nullptr;
}

void download_many(std::vector<DownloadJob> jobs, unsigned max_parallel, const std::function<void(size_t)>& on_done,
                   const std::atomic<bool>* cancel) {
  if (jobs.empty()) return;
  const unsigned bound = parallel_bound(max_parallel);
  with_pool([&](DownloadPool& pool) { pool.run(jobs, bound, on_done, cancel_flag(cancel), nullptr); });
}

std::string fetch_bytes(const std::string& url, uint64_t max_body) {
  if (!scheme_allowed(url) || !url_parses(url)) return http_get_bytes(url, max_body);  // its builder error
  std::vector<DownloadJob> job{DownloadJob{url, {}, std::nullopt}};
  std::string out;
  with_pool([&](DownloadPool& pool) { pool.run(job, 1, {}, cancel_flag(nullptr), &out, max_body); });
  return out;
}

void fetch_file(const std::string& url, const fs::path& dest, const ExpectedDigest& expected) {
  download_many({DownloadJob{url, dest, expected}}, 1);
}

}  // namespace quor::util
