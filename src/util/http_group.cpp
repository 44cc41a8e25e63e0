#include "util/http_group.h"

#include <map>

#include "base/clock.h"
#include "util/download_pool.h"

// Independent requests on the download pool's transfer group: each with its own headers,
// retries and callback, redirects of keyed requests followed here so the key never reaches
// another host. A file arrives at its callback verified and unkept: where it goes is the
// caller's decision.
namespace quor::util {

using namespace pool_internal;

struct RequestGroup::Queue {
  struct Entry {
    GroupRequest req;
    GroupDone done;
    DownloadJob job;      // this hop's address, and the file: what the pool's transfer reads
    HttpHeaders headers;  // this hop's headers
    std::string host;
    RetryBudget budget{RetryTimes{}};
    long hops = 0;
  };
  struct Waiting {
    SteadyClock::time_point ready;
    bool fresh = false;
  };
  // By the order queued; a map, so running transfers may point into an entry while others
  // come and go.
  std::map<size_t, Entry> entries;
  std::map<size_t, Waiting> waiting;
  size_t next_id = 0;

  void clear() {
    waiting.clear();
    entries.clear();
  }
};

namespace {

bool redirect_status(long s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

std::string header_line(const std::string& name, const std::string& value) {
  return value.empty() ? name + ";" : name + ": " + value;
}

void drop_credentials(const HttpRequest& req, HttpHeaders& headers) {
  std::erase_if(headers, [&](const auto& kv) {
    return std::any_of(req.credential_headers.begin(), req.credential_headers.end(),
                       [&](const std::string& n) { return equal_ignoring_ascii_case(n, kv.first); });
  });
}

GroupResult failed(std::exception_ptr error) {
  GroupResult r;
  r.error = std::move(error);
  return r;
}

}  // namespace

namespace pool_internal {

// One run of a group on a pool: starts what is due, hands each finished request to its
// callback or queues its next try.
class RequestGroupRun {
 public:
  RequestGroupRun(DownloadPool& pool, RequestGroup::Queue& q, unsigned bound, const std::atomic<bool>* cancel)
      : pool_(pool), q_(q), bound_(bound), cancel_(cancel) {}

  void run() {
    struct Cleanup {
      RequestGroupRun* r;
      ~Cleanup() {
        r->pool_.drop_all();
        r->q_.clear();
      }
    } cleanup{this};
    for (;;) {
      if (cancel_ && cancel_->load()) throw cancelled_error();
      start_due();
      if (pool_.running_.empty() && q_.waiting.empty()) return;
      pool_.perform();
      bool freed = false;
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(pool_.m_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        freed = true;
        finish(msg->easy_handle, msg->data.result);
      }
      // A freed slot is refilled at once.
      if (!freed) wait();
    }
  }

 private:
  void start_due() {
    const auto now = base::clock().now();
    for (auto it = q_.waiting.begin(); it != q_.waiting.end() && pool_.running_.size() < bound_;) {
      const size_t id = it->first;
      if (it->second.ready > now || !pool_.hosts_[host_of(id)].can_start()) {
        ++it;
        continue;
      }
      const bool fresh = it->second.fresh;
      it = q_.waiting.erase(it);  // a failing start's callback may queue more: the map keeps `it`
      start(id, fresh);
    }
  }

  void start(size_t id, bool fresh) {
    auto& e = q_.entries.at(id);
    try {
      auto j = pool_.make_job(e.job, id, e.host, e.req.dest.empty(), e.req.request.max_body, e.req.max_file_bytes);
      j->follow = e.req.request.credential_headers.empty();
      j->hand_over = true;
      for (const auto& [name, value] : e.headers) j->headers.add(header_line(name, value));
      pool_.start(std::move(j), fresh);
    } catch (...) {
      complete(id, failed(std::current_exception()));
    }
  }

  void finish(CURL* h, CURLcode rc) {
    auto j = pool_.take(h);
    const size_t id = j->index;
    auto& e = q_.entries.at(id);
    GroupResult res;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &res.response.status);
    if (!j->follow && rc == CURLE_OK && !j->sink()->error && redirect_status(res.response.status)) {
      char* next = nullptr;
      curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
      if (next && *next) {
        j->discard();
        return redirect(id, e, next);
      }
    }
    std::optional<Ms> wait;
    Outcome o = pool_.settle(*j, rc, res.error, wait);
    pool_.learn(*j, o);
    if (o != Outcome::Ok) {
      j->discard();
      if (auto retry = e.req.retry ? e.budget.next(o, wait) : std::nullopt) {
        q_.waiting[id] = {base::clock().now() + retry->wait, retry->fresh};
        return;
      }
    }
    char* eff = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &eff);
    res.response.final_url = eff ? eff : e.job.url;
    res.response.headers = std::move(j->t.headers);
    if (o == Outcome::Ok && j->mem) res.response.body = std::move(j->mem->out);
    if (o == Outcome::Ok && j->file) res.file = j->file->take();
    j.reset();
    complete(id, std::move(res));
  }

  // The next hop of a request whose redirects are followed here: its credentials stay with
  // the host they were meant for.
  void redirect(size_t id, RequestGroup::Queue::Entry& e, std::string next) {
    const std::string from = e.job.url;
    std::string why;
    if (++e.hops > kMaxRedirects) why = "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
    if (!scheme_allowed(next) || !url_parses(next)) why = "redirect to a URL scheme that is not allowed";
    if (!why.empty()) {
      auto error = std::make_exception_ptr(AppError::http("error following redirect for url (" + from + "): " + why));
      return complete(id, failed(error));
    }
    if (origin_of(next) != origin_of(e.req.request.url)) drop_credentials(e.req.request, e.headers);
    e.job.url = std::move(next);
    e.host = origin_of(e.job.url);
    q_.waiting[id] = {base::clock().now(), false};
  }

  void complete(size_t id, GroupResult res) {
    GroupDone done;
    {
      auto node = q_.entries.extract(id);  // gone before its callback queues anything
      done = std::move(node.mapped().done);
    }
    if (done) done(std::move(res));
  }

  // Until a transfer moves or the next request that could start is due.
  void wait() {
    TransferWake wake(base::clock().now());
    const bool group_room = pool_.running_.size() < bound_;
    for (const auto& [id, w] : q_.waiting) wake.queued(w.ready, group_room && pool_.hosts_[host_of(id)].can_start());
    pool_.wait(wake.after(), cancel_);
  }

  const std::string& host_of(size_t id) {
    auto& host = q_.entries.at(id).host;
    if (host.empty()) host = origin_of(q_.entries.at(id).job.url);
    return host;
  }

  DownloadPool& pool_;
  RequestGroup::Queue& q_;
  unsigned bound_;
  const std::atomic<bool>* cancel_;
};

}  // namespace pool_internal

RequestGroup::RequestGroup(unsigned max_parallel)
    : bound_(parallel_bound(max_parallel)), queue_(std::make_unique<Queue>()) {}

RequestGroup::~RequestGroup() = default;

void RequestGroup::add(GroupRequest req, GroupDone done, std::chrono::milliseconds delay) {
  const size_t id = queue_->next_id++;
  Queue::Entry e;
  e.job = DownloadJob{req.request.url, req.dest, req.expected};
  e.headers = req.request.headers;
  e.req = std::move(req);
  e.done = std::move(done);
  queue_->entries.emplace(id, std::move(e));
  queue_->waiting[id] = {base::clock().now() + delay, false};
}

void RequestGroup::run(const std::atomic<bool>* cancel) {
  if (queue_->entries.empty()) return;
  with_pool([&](DownloadPool& pool) { RequestGroupRun(pool, *queue_, bound_, cancel_flag(cancel)).run(); });
}

}  // namespace quor::util
