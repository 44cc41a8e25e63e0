#include "util/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "base/build_config.h"
#include "base/clock.h"
#include "base/error.h"
#include "base/fileio.h"
#include "platform/file.h"
#include "platform/os.h"
#include "util/digest.h"

namespace quor::util {
namespace fs = std::filesystem;

namespace {

constexpr long kMaxRedirects = 10;
constexpr long kLowSpeedBytesPerSec = 10;
constexpr long kDefaultStallSecs = 60;
constexpr long kDefaultConnectSecs = 30;
constexpr size_t kMaxIdleHandles = 16;

// A whole number from the environment, at least `least`; anything else gives the fallback.
long env_long(const char* name, long fallback, long least = 1) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return (end && *end == '\0' && n >= least) ? n : fallback;
}

bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- the shared client ------------------------------------------------------------------

std::mutex g_ca_mu;
std::string g_ca_file;

std::string ca_file() {
  std::lock_guard lk(g_ca_mu);
  return g_ca_file;
}

// One per process. Connections live in the easy handles (each keeps its own connection
// cache across curl_easy_reset), so idle handles are pooled and handed out last-in first-out:
// a run of sequential requests keeps using one handle and therefore one connection. The DNS
// and TLS session caches are shared by all handles. (Sharing the connection cache itself
// between threads is not supported by libcurl, hence the pool.)
class Client {
 public:
  Client() {
    // Transfers run with CURLOPT_NOSIGNAL (worker threads), so libcurl leaves SIGPIPE alone: a
    // peer closing a TLS connection while it is written to must fail that write, not end us.
    platform::ignore_broken_pipe();
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    share_ = curl_share_init();
    if (!share_) throw std::runtime_error("curl_share_init failed");
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Client::lock_cb);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Client::unlock_cb);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    user_agent_ = std::string("quorsys/QuorLauncher/0.1.0 (") + quor::build::kContactEmail + ")";
  }

  CURL* acquire() {
    {
      std::lock_guard lk(pool_mu_);
      if (!idle_.empty()) {
        CURL* h = idle_.back();
        idle_.pop_back();
        curl_easy_reset(h);
        return h;
      }
    }
    CURL* h = curl_easy_init();
    if (!h) throw AppError::http("builder error: cannot create a transfer handle");
    return h;
  }

  void release(CURL* h) {
    if (!h) return;
    // Forget the finished transfer's callbacks and buffers (they pointed into its stack
    // frame); the handle's live connections stay.
    curl_easy_reset(h);
    std::lock_guard lk(pool_mu_);
    if (idle_.size() < kMaxIdleHandles) {
      idle_.push_back(h);
      return;
    }
    curl_easy_cleanup(h);
  }

  // The options every transfer of the launcher carries.
  void setup(CURL* h, char* errbuf) const {
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent_.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, env_long("QUOR_HTTP_CONNECT_SECS", kDefaultConnectSecs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSec);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, env_long("QUOR_HTTP_STALL_SECS", kDefaultStallSecs));
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's tunnel answer is not the answer
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 512L * 1024L);
    curl_easy_setopt(h, CURLOPT_SHARE, share_);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    errbuf[0] = '\0';
    if (std::string ca = ca_file(); !ca.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
  }

 private:
  static void lock_cb(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<Client*>(self)->locks_[static_cast<size_t>(data) % kLocks].lock();
  }
  static void unlock_cb(CURL*, curl_lock_data data, void* self) {
    static_cast<Client*>(self)->locks_[static_cast<size_t>(data) % kLocks].unlock();
  }

  static constexpr size_t kLocks = CURL_LOCK_DATA_LAST;
  std::array<std::mutex, kLocks> locks_;
  CURLSH* share_ = nullptr;
  std::string user_agent_;
  std::mutex pool_mu_;
  std::vector<CURL*> idle_;
};

// Built on first use; a failed build leaves the slot empty so the next use tries again.
Client& client() {
  static std::mutex mu;
  static Client* slot = nullptr;  // lives until the process ends, like the connections
  std::lock_guard lk(mu);
  if (!slot) slot = new Client();
  return *slot;
}

struct HandleLease {
  CURL* h;
  HandleLease() : h(client().acquire()) {}
  ~HandleLease() { client().release(h); }
  HandleLease(const HandleLease&) = delete;
  HandleLease& operator=(const HandleLease&) = delete;
};

// ---- errors -----------------------------------------------------------------------------

AppError cancelled_error() { return AppError::other("Abgebrochen"); }

std::string with_url(const std::string& kind, const std::string& url, const char* errbuf, CURLcode code) {
  std::string s = kind + " for url (" + url + ")";
  std::string why = (errbuf && *errbuf) ? std::string(errbuf) : std::string(curl_easy_strerror(code));
  if (!why.empty()) s += ": " + why;
  return s;
}

bool scheme_allowed(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = lower(std::string(url.substr(0, colon)));
  return scheme == "http" || scheme == "https";
}

// scheme://host:port of a URL, as libcurl parses it (default ports filled in).
std::string origin_of(const std::string& url) {
  CURLU* u = curl_url();
  std::string out;
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    out = lower(std::string(scheme ? scheme : "") + "://" + (host ? host : "") + ":" + (port ? port : ""));
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  if (u) curl_url_cleanup(u);
  return out;
}

bool url_parses(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  curl_url_cleanup(u);
  return ok;
}

// ---- retrying one object ----------------------------------------------------------------

using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;  // the clock base/clock.h gives reads this time

// A transfer that broke off or met a busy server is tried this often more; a body that does
// not match its digest once more (a proxy's or mirror's bad copy may be gone by then).
constexpr int kTransientRetries = 3;
constexpr int kDigestRetries = 1;
constexpr long kRetryBaseMs = 500;
constexpr long kRetryAfterCapMs = 60000;

// How the answer of one attempt counts for retrying it.
enum class Outcome { Ok, Transient, Mismatch, Final };

bool transient_code(CURLcode rc) {
  switch (rc) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:  // connect time-out and the low-speed (stall) limit
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_SSL_CONNECT_ERROR:
      return true;
    default:
      return false;
  }
}

// A failing status: a busy or broken server may answer the next try; a refusal will not change.
Outcome status_outcome(long status) { return status >= 500 || status == 429 ? Outcome::Transient : Outcome::Final; }

// Retry-After in seconds; an HTTP date or nonsense counts as absent.
std::optional<Ms> retry_after(const HttpHeaders& headers) {
  for (auto& [k, v] : headers) {
    if (!ieq(k, "retry-after")) continue;
    char* end = nullptr;
    long s = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str() || s < 0) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return std::nullopt;
    return Ms(std::min<long>(s, 3600) * 1000);
  }
  return std::nullopt;
}

// The first backoff wait and the cap on a server's Retry-After.
struct RetryTimes {
  long base_ms = kRetryBaseMs;
  long cap_ms = kRetryAfterCapMs;
};

struct Retry {
  Ms wait;
  bool fresh;  // on a new connection: the old one may be what delivered the bad copy
};

// The retries one object has left.
class RetryBudget {
 public:
  explicit RetryBudget(RetryTimes times) : times_(times) {}

  // When and how to try again after an attempt that ended with `o` (the server having asked
  // for `asked`), or nullopt when that attempt's error is the final one.
  std::optional<Retry> next(Outcome o, std::optional<Ms> asked) {
    if (o == Outcome::Transient && transient_ < kTransientRetries) {
      long ms = times_.base_ms << transient_++;
      if (asked) ms = std::max(ms, std::min<long>(static_cast<long>(asked->count()), times_.cap_ms));
      return Retry{Ms(ms), false};
    }
    if (o == Outcome::Mismatch && digest_ < kDigestRetries) {
      ++digest_;
      return Retry{Ms(0), true};
    }
    return std::nullopt;
  }

 private:
  RetryTimes times_;
  int transient_ = 0;
  int digest_ = 0;
};

// Sleeps out a backoff in short steps, so a cancel does not have to wait for its end.
void wait_unless_cancelled(Ms wait, const std::atomic<bool>* cancel) {
  const auto until = app::clock().now() + wait;
  for (;;) {
    if (cancel && cancel->load()) throw cancelled_error();
    auto left = std::chrono::duration_cast<Ms>(until - app::clock().now());
    if (left <= Ms(0)) return;
    app::clock().sleep_for(std::min(left, Ms(50)));
  }
}

// ---- one transfer -----------------------------------------------------------------------

// Receives the final response of a transfer (redirect hops are skipped before it sees
// anything). begin() comes once before the first body byte; body() may refuse (return
// false) to abort, after storing the reason in `error`.
struct Sink {
  virtual ~Sink() = default;
  virtual void begin(long status, const HttpHeaders& headers, std::optional<uint64_t> total) {}
  virtual bool body(const char* data, size_t len) = 0;
  std::exception_ptr error;
};

struct Transfer {
  CURL* h = nullptr;
  Sink* sink = nullptr;
  bool follow = true;
  const std::atomic<bool>* cancel = nullptr;
  long status = 0;
  HttpHeaders headers;
  bool headers_done = false;  // of the response currently arriving
  bool final_begun = false;   // sink->begin was called
  bool skipping = false;      // body of a redirect hop or a 1xx answer
  bool cancelled = false;
  char errbuf[CURL_ERROR_SIZE] = {0};

  bool is_redirect_hop() const {
    if (!follow || !(status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
      return false;
    for (auto& [k, v] : headers)
      if (ieq(k, "location")) return true;
    return false;
  }

  // False when the sink refused the answer (its reason is in sink->error).
  bool finish_headers() {
    headers_done = true;
    if (status < 200 || is_redirect_hop()) {
      skipping = true;
      return true;
    }
    skipping = false;
    if (!final_begun) {
      final_begun = true;
      std::optional<uint64_t> total;
      curl_off_t cl = -1;
      if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &cl) == CURLE_OK && cl >= 0)
        total = static_cast<uint64_t>(cl);
      try {
        sink->begin(status, headers, total);
      } catch (...) {
        sink->error = std::current_exception();
        return false;
      }
    }
    return true;
  }

  static size_t on_header(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t len = size * n;
    std::string_view line(data, len);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
      t->headers.clear();
      t->headers_done = false;
      auto sp = line.find(' ');
      t->status = sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1, 3)).c_str(), nullptr, 10);
    } else if (line.empty()) {
      if (!t->finish_headers()) return 0;
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view v = line.substr(colon + 1);
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
      t->headers.emplace_back(std::string(line.substr(0, colon)), std::string(v));
    }
    return len;
  }

  static size_t on_body(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t len = size * n;
    if (!t->headers_done && !t->finish_headers()) return 0;
    if (t->skipping) return len;
    if (t->cancel && t->cancel->load()) {
      t->cancelled = true;
      return 0;
    }
    return t->sink->body(data, len) ? len : 0;
  }

  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    if (t->cancel && t->cancel->load()) {
      t->cancelled = true;
      return 1;
    }
    return 0;
  }

  void install(CURL* handle) {
    h = handle;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    if (cancel) {
      curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
      curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
    }
  }

  // Whether another try may mend a transfer that failed with `rc`: not when the caller
  // cancelled it or the sink refused the body (a write error, a callback's exception).
  bool may_retry(CURLcode rc) const { return transient_code(rc) && !cancelled && !(sink && sink->error); }

  // Turns a failed transfer into the error the caller sees. `hop` > 0 means the failing
  // request was reached through a redirect.
  [[noreturn]] void fail(CURLcode code, const std::string& url, bool after_redirect) {
    if (sink && sink->error) std::rethrow_exception(sink->error);
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) throw cancelled_error();
    std::string kind;
    switch (code) {
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        kind = after_redirect ? "error following redirect" : "builder error";
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        kind = "error following redirect";
        break;
      case CURLE_BAD_CONTENT_ENCODING:
        kind = "error decoding response body";
        break;
      default:
        kind = final_begun || headers_done ? "request or response body error" : "error sending request";
    }
    throw AppError::http(with_url(kind, url, errbuf, code));
  }
};

// Refuses a body that grows past `limit` (0: none); the transfer then ends with that error.
class BodyLimit {
 public:
  BodyLimit(std::string url, uint64_t limit) : url_(std::move(url)), limit_(limit) {}
  // False once `n` more bytes would pass the limit, with the reason stored in `error`.
  bool admit(size_t n, std::exception_ptr& error) {
    seen_ += n;
    if (limit_ == 0 || seen_ <= limit_) return true;
    error = std::make_exception_ptr(AppError::http(body_too_large_text(url_, limit_)));
    return false;
  }

 private:
  std::string url_;
  uint64_t limit_;
  uint64_t seen_ = 0;
};

class MemorySink : public Sink {
 public:
  explicit MemorySink(BodyLimit limit = {{}, 0}) : limit_(std::move(limit)) {}
  void begin(long, const HttpHeaders&, std::optional<uint64_t> total) override {
    // A generous announced length is only a hint; never trust it for a huge reservation.
    if (total && *total <= (64u << 20)) out.reserve(*total);
  }
  bool body(const char* d, size_t n) override {
    if (!limit_.admit(n, error)) return false;
    out.append(d, n);
    return true;
  }
  std::string out;

 private:
  BodyLimit limit_;
};

// Hands the body on as it arrives; a callback's exception ends the transfer.
class CallbackSink : public Sink {
 public:
  CallbackSink(const std::function<void(long, const HttpHeaders&)>& on_begin,
               const std::function<void(std::string_view)>& on_chunk)
      : on_begin_(on_begin), on_chunk_(on_chunk) {}
  void begin(long status, const HttpHeaders& headers, std::optional<uint64_t>) override {
    if (on_begin_) on_begin_(status, headers);
  }
  bool body(const char* d, size_t n) override {
    try {
      on_chunk_(std::string_view(d, n));
    } catch (...) {
      error = std::current_exception();
      return false;
    }
    return true;
  }

 private:
  const std::function<void(long, const HttpHeaders&)>& on_begin_;
  const std::function<void(std::string_view)>& on_chunk_;
};

struct SlistGuard {
  curl_slist* l = nullptr;
  ~SlistGuard() { curl_slist_free_all(l); }
  void add(const std::string& s) {
    auto* n = curl_slist_append(l, s.c_str());
    if (!n) throw std::bad_alloc();
    l = n;
  }
};

bool has_header(const HttpHeaders& hs, std::string_view name) {
  for (auto& [k, v] : hs)
    if (ieq(k, name)) return true;
  return false;
}

// What a caller that retries needs of one request beyond its answer.
struct Attempt {
  bool fresh = false;      // in: open a new connection instead of reusing one
  bool transient = false;  // out: the request failed in a way another try may mend
};

// Runs one request to its final response, following redirects by hand so that credential
// headers can be dropped when the host changes and every hop's scheme is checked.
HttpResponse perform(const HttpRequest& req, Sink& sink, Attempt* attempt = nullptr) {
  if (!scheme_allowed(req.url) || !url_parses(req.url)) {
    std::string why = url_parses(req.url) ? "URL scheme is not allowed" : "invalid URL";
    throw AppError::http("builder error for url (" + req.url + "): " + why);
  }
  std::string url = req.url;
  std::string method = req.method.empty() ? "GET" : req.method;
  std::optional<std::string> body = req.body;
  HttpHeaders headers = req.headers;
  const std::string first_origin = origin_of(url);

  HandleLease lease;
  for (long hop = 0;; ++hop) {
    CURL* h = lease.h;
    if (hop > 0) curl_easy_reset(h);
    Transfer t;
    t.sink = &sink;
    t.follow = req.follow_redirects;
    t.cancel = req.cancel;
    client().setup(h, t.errbuf);
    if (req.stall_secs > 0) curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, req.stall_secs);
    t.install(h);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    if (attempt && attempt->fresh) curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);

    SlistGuard list;
    for (auto& [k, v] : headers) list.add(v.empty() ? k + ";" : k + ": " + v);
    if (req.exact_headers) {
      if (!has_header(headers, "accept")) list.add("Accept:");
      if (body && !has_header(headers, "content-type")) list.add("Content-Type:");
    }
    if (body && !has_header(headers, "expect")) list.add("Expect:");
    if (list.l) curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.l);

    if (method == "GET" && !body) {
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
      if (body) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->data());
      } else if (method == "POST") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
      }
      if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
      if (attempt) attempt->transient = t.may_retry(rc);
      t.fail(rc, url, hop > 0);
    }
    if (sink.error) std::rethrow_exception(sink.error);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    t.status = status;
    if (t.is_redirect_hop()) {
      char* next = nullptr;
      curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
      if (!next || !*next) {
        std::strcpy(t.errbuf, "redirect without a usable Location");
        t.fail(CURLE_TOO_MANY_REDIRECTS, url, true);
      }
      std::string next_url = next;
      if (hop + 1 > kMaxRedirects) {
        std::snprintf(t.errbuf, sizeof t.errbuf, "too many redirects (more than %ld)", kMaxRedirects);
        t.fail(CURLE_TOO_MANY_REDIRECTS, url, true);
      }
      if (!scheme_allowed(next_url)) {
        std::snprintf(t.errbuf, sizeof t.errbuf, "redirect to a URL scheme that is not allowed");
        t.fail(CURLE_TOO_MANY_REDIRECTS, url, true);
      }
      if (req.before_redirect) req.before_redirect(next_url);
      // 303 always, and 301/302 after a POST, continue as a GET without the body.
      if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
        if (method != "HEAD") method = "GET";
        if (body) {
          body.reset();
          std::erase_if(headers, [](auto& kv) { return ieq(kv.first, "content-type") || ieq(kv.first, "content-length"); });
        }
      }
      if (origin_of(next_url) != first_origin && !req.credential_headers.empty()) {
        std::erase_if(headers, [&](auto& kv) {
          return std::any_of(req.credential_headers.begin(), req.credential_headers.end(),
                             [&](const std::string& n) { return ieq(n, kv.first); });
        });
      }
      url = std::move(next_url);
      continue;
    }

    if (!t.final_begun) {
      t.final_begun = true;
      sink.begin(status, t.headers, std::nullopt);
    }
    HttpResponse resp;
    resp.status = status;
    char* eff = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &eff);
    resp.final_url = eff ? eff : url;
    resp.headers = std::move(t.headers);
    return resp;
  }
}

// ---- files ------------------------------------------------------------------------------

std::string unique_token() {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%llu-%04llx", static_cast<int>(::getpid()),
                static_cast<unsigned long long>(counter++), static_cast<unsigned long long>(rng() & 0xffff));
  return buf;
}

// A part file of its own for one transfer: "<stem>.<unique>.part" beside dest.
fs::path unique_part_path(const fs::path& dest) {
  fs::path p = dest.parent_path() / (dest.stem().string() + "." + unique_token() + ".part");
  return p;
}

void ensure_parent(const fs::path& dest) {
  if (!dest.has_parent_path()) return;
  std::error_code ec;
  fs::create_directories(dest.parent_path(), ec);
  if (ec) throw AppError::io(ec);
}

std::optional<DigestAlgo> checked_algo(const fs::path& dest, const ExpectedDigest& expected) {
  if (!expected || expected->second.empty()) return std::nullopt;
  auto algo = digest_algo_from_name(expected->first);
  if (!algo)
    throw AppError::hash_mismatch(app::path_utf8(dest) + " (unbekannter Hash-Algorithmus \"" + expected->first + "\")");
  return algo;
}

AppError mismatch(const fs::path& dest, const std::string& expected, const std::string& got) {
  return AppError::hash_mismatch(app::path_utf8(dest) + " (erwartet " + quote_remote(expected) + ", erhalten " + got + ")");
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

void rename_onto(const fs::path& from, const fs::path& to) {
  if (auto ec = platform::replace_file(from, to)) throw AppError::io(ec);
}

// Writes the body of a final 2xx/3xx answer into a temporary file while hashing it.
class FileSink : public Sink {
 public:
  FileSink(fs::path part, std::optional<DigestAlgo> algo, const StreamOptions* opts, BodyLimit limit)
      : part_(std::move(part)), opts_(opts), limit_(std::move(limit)) {
    if (algo) hasher_.emplace(*algo);
  }
  ~FileSink() override { discard(); }

  void begin(long status, const HttpHeaders&, std::optional<uint64_t> total) override {
    status_ = status;
    total_ = total;
    if (status >= 400) return;  // the status error follows; nothing is written
    open_file();
  }
  bool body(const char* d, size_t n) override {
    if (status_ >= 400) return true;
    if (!limit_.admit(n, error)) return false;
    try {
      if (!file_.is_open()) open_file();
      buf_.append(d, n);
      if (buf_.size() >= (1u << 20)) flush();
      if (hasher_) hasher_->update(d, n);
      done_ += n;
      if (opts_ && opts_->progress) opts_->progress(done_, total_);
    } catch (...) {
      error = std::current_exception();
      return false;
    }
    return true;
  }
  // Makes sure the file exists (an empty body still gives an empty file), flushes, closes.
  void close_file() {
    if (!file_.is_open()) open_file();
    flush();
    if (auto ec = file_.close()) throw AppError::io(ec);
  }
  std::string digest() { return hasher_ ? hasher_->hex_final() : std::string(); }
  void keep() { kept_ = true; }
  void discard() {
    file_ = platform::File();  // dropped unflushed: the part file is removed or kept below
    if (opened_ && !kept_) remove_quietly(part_);
  }
  const fs::path& part() const { return part_; }

 private:
  void open_file() {
    if (file_.is_open()) return;
    std::error_code ec;
    file_ = platform::File::create(part_, {}, ec);
    if (ec) throw AppError::io(ec);
    opened_ = true;
  }
  void flush() {
    if (!buf_.empty())
      if (auto ec = file_.write_all(buf_.data(), buf_.size())) throw AppError::io(ec);
    buf_.clear();
  }

  fs::path part_;
  const StreamOptions* opts_;
  BodyLimit limit_;
  std::optional<Hasher> hasher_;
  std::string buf_;
  platform::File file_;
  bool opened_ = false;
  bool kept_ = false;
  long status_ = 0;
  std::optional<uint64_t> total_;
  uint64_t done_ = 0;
};

Outcome settle_error(std::exception_ptr& error, Outcome kind) {
  error = std::current_exception();
  return kind;
}

// How an attempt that got a failing status ends: its error and the wait the server asked
// for. None for any other status.
std::optional<Outcome> failing_status(long status, const std::string& final_url, const HttpHeaders& headers,
                                      std::exception_ptr& error, std::optional<Ms>& asked) {
  if (status < 400 || status > 599) return std::nullopt;
  asked = retry_after(headers);
  error = std::make_exception_ptr(AppError::http(status_error_text(status, final_url)));
  return status_outcome(status);
}

// Verifies a complete body against its digest and moves it onto dest. A body that does not
// match is the attempt's error (the sink then removes its file); file failures throw.
Outcome install_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected,
                     std::optional<DigestAlgo> algo, std::exception_ptr& error) {
  sink.close_file();
  if (algo) {
    std::string got = sink.digest();
    if (!digest_equal_ignore_case(got, expected->second)) {
      error = std::make_exception_ptr(mismatch(dest, expected->second, got));
      return Outcome::Mismatch;
    }
  }
  rename_onto(sink.part(), dest);
  sink.keep();
  return Outcome::Ok;
}

// One try of a streamed download into a part file of its own, renamed onto dest once
// verified; the sink removes the file on every other way out, so a later try starts clean.
Outcome stream_once(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                    std::optional<DigestAlgo> algo, const StreamOptions& opts, bool fresh, std::exception_ptr& error,
                    std::optional<Ms>& asked) {
  Attempt attempt;
  attempt.fresh = fresh;
  try {
    FileSink sink(unique_part_path(dest), algo, &opts, BodyLimit(url, opts.max_bytes));
    HttpRequest req;
    req.url = url;
    req.cancel = opts.cancel;
    HttpResponse resp = perform(req, sink, &attempt);
    if (auto failed = failing_status(resp.status, resp.final_url, resp.headers, error, asked)) return *failed;
    return install_body(sink, dest, expected, algo, error);
  } catch (...) {
    return settle_error(error, attempt.transient ? Outcome::Transient : Outcome::Final);
  }
}

}  // namespace

// ---- public API -------------------------------------------------------------------------

void set_ca_file(const std::string& path) {
  std::lock_guard lk(g_ca_mu);
  g_ca_file = path;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (auto& [k, v] : headers)
    if (ieq(k, name)) return v;
  return std::nullopt;
}

std::string_view reason_phrase(long status) {
  static const std::map<long, std::string_view> phrases = {
      {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non Authoritative Information"},
      {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
      {208, "Already Reported"}, {226, "IM Used"},
      {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
      {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
      {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
      {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
      {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Payload Too Large"},
      {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"}, {418, "I'm a teapot"}, {421, "Misdirected Request"},
      {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"}, {426, "Upgrade Required"},
      {428, "Precondition Required"}, {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
      {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
      {510, "Not Extended"}, {511, "Network Authentication Required"},
  };
  auto it = phrases.find(status);
  return it == phrases.end() ? std::string_view() : it->second;
}

std::string status_error_text(long status, const std::string& url) {
  std::string s = status >= 400 && status <= 499 ? "HTTP status client error (" : "HTTP status server error (";
  s += std::to_string(status);
  if (auto p = reason_phrase(status); !p.empty()) {
    s += ' ';
    s += p;
  }
  s += ") for url (" + url + ")";
  return s;
}

void check_status(long status, const std::string& final_url) {
  if (status >= 400 && status <= 599) throw AppError::http(status_error_text(status, final_url));
}

void check_status(const HttpResponse& resp) { check_status(resp.status, resp.final_url); }

std::string url_encode_component(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields) {
  auto enc = [](std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
      if (c == ' ')
        out += '+';
      else if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
        out += static_cast<char>(c);
      else
        out += url_encode_component(std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
    return out;
  };
  std::string out;
  for (auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += enc(k) + "=" + enc(v);
  }
  return out;
}

HttpResponse http_request(const HttpRequest& req) {
  MemorySink sink(BodyLimit(req.url, req.max_body));
  HttpResponse resp = perform(req, sink);
  resp.body = std::move(sink.out);
  return resp;
}

HttpResponse http_request_streaming(const HttpRequest& req,
                                    const std::function<void(long, const HttpHeaders&)>& on_begin,
                                    const std::function<void(std::string_view)>& on_chunk) {
  CallbackSink sink(on_begin, on_chunk);
  return perform(req, sink);
}

HttpResponse http_post_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                            HttpHeaders headers) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  if (!has_header(headers, "content-type")) headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  r.headers = std::move(headers);
  r.body = form_encode(fields);
  return http_request(r);
}

HttpResponse http_post_json(const std::string& url, std::string json_bytes, HttpHeaders headers) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  if (!has_header(headers, "content-type")) headers.emplace_back("Content-Type", "application/json");
  r.headers = std::move(headers);
  r.body = std::move(json_bytes);
  return http_request(r);
}

std::string body_too_large_text(const std::string& url, uint64_t limit) {
  return "response body too large for url (" + url + "): more than " + std::to_string(limit) + " bytes";
}

std::string http_get_bytes(const std::string& url, uint64_t max_body) {
  HttpRequest r;
  r.url = url;
  r.max_body = max_body;
  HttpResponse resp = http_request(r);
  check_status(resp);
  return std::move(resp.body);
}

bool is_cancelled_error(const std::exception& e) {
  auto* ae = dynamic_cast<const AppError*>(&e);
  return ae && ae->kind() == AppError::Kind::Other && ae->detail() == "Abgebrochen";
}

void download_file_streaming(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                             const StreamOptions& opts) {
  auto algo = checked_algo(dest, expected);
  ensure_parent(dest);
  RetryBudget budget(RetryTimes{});
  bool fresh = false;
  for (;;) {
    std::exception_ptr error;
    std::optional<Ms> asked;
    Outcome o = stream_once(url, dest, expected, algo, opts, fresh, error, asked);
    if (o == Outcome::Ok) return;
    auto retry = opts.retry ? budget.next(o, asked) : std::nullopt;
    if (!retry) std::rethrow_exception(error);
    fresh = retry->fresh;
    wait_unless_cancelled(retry->wait, opts.cancel);
  }
}

// ---- many downloads at once -------------------------------------------------------------

namespace {

// Connections one host gets over HTTP/1.1: a start that every server tolerates, and a cap
// no mirror should ever see from one player. Over HTTP/2 one connection carries the streams.
constexpr unsigned kHostStart = 8;
constexpr unsigned kHostCap = 16;
constexpr unsigned kStreamCap = 64;
constexpr unsigned kHostFloor = 2;
struct MultiJob {
  size_t index = 0;
  const DownloadJob* job = nullptr;
  std::string host;
  std::optional<DigestAlgo> algo;
  std::unique_ptr<FileSink> file;    // a download into its destination
  std::unique_ptr<MemorySink> mem;   // a fetch into memory (empty dest)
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

// The transfer group of a run of downloads, with the connections it keeps, the easy handles
// it reuses and what it learnt about each host.
class DownloadPool {
 public:
  DownloadPool() : m_(curl_multi_init()) {
    if (!m_) throw AppError::http("builder error: cannot create a transfer group");
    curl_multi_setopt(m_, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    curl_multi_setopt(m_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kHostCap));
    curl_multi_setopt(m_, CURLMOPT_MAX_CONCURRENT_STREAMS, static_cast<long>(kStreamCap));
    // Room for every host's connections between the stages of a launch.
    curl_multi_setopt(m_, CURLMOPT_MAXCONNECTS, static_cast<long>(4 * kHostCap));
  }
  ~DownloadPool() {
    drop_all();
    for (CURL* h : idle_) curl_easy_cleanup(h);
    curl_multi_cleanup(m_);
  }
  DownloadPool(const DownloadPool&) = delete;
  DownloadPool& operator=(const DownloadPool&) = delete;

  void run(const std::vector<DownloadJob>& jobs, unsigned bound, const std::function<void(size_t)>& on_done,
           const std::atomic<bool>* cancel, std::string* memory_out);

 private:
  CURL* handle() {
    if (!idle_.empty()) {
      CURL* h = idle_.back();
      idle_.pop_back();
      curl_easy_reset(h);
      return h;
    }
    CURL* h = curl_easy_init();
    if (!h) throw AppError::http("builder error: cannot create a transfer handle");
    return h;
  }

  void start(std::unique_ptr<MultiJob> j, bool fresh) {
    CURL* h = handle();
    j->h = h;
    j->t = Transfer{};
    j->t.sink = j->sink();
    j->t.follow = true;
    client().setup(h, j->t.errbuf);
    // Mostly small objects: the large receive buffer of a single big download would cost
    // more to set up per transfer than the object itself.
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 64L * 1024L);
    j->t.install(h);
    curl_easy_setopt(h, CURLOPT_URL, j->job->url.c_str());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Over TLS, wait for a connection that may turn out to multiplex (HTTP/2) rather than open
    // a new one per transfer; plain HTTP/1.1 gains nothing from waiting.
    if (j->job->url.rfind("https:", 0) == 0) curl_easy_setopt(h, CURLOPT_PIPEWAIT, 1L);
    if (fresh) curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_PRIVATE, j.get());
    hosts_[j->host].running++;
    curl_multi_add_handle(m_, h);
    running_.emplace(h, std::move(j));
  }

  // Removes a transfer and hands back its job.
  std::unique_ptr<MultiJob> take(CURL* h) {
    auto it = running_.find(h);
    auto j = std::move(it->second);
    running_.erase(it);
    curl_multi_remove_handle(m_, h);
    hosts_[j->host].running--;
    idle_.push_back(h);  // reset when it is handed out again (the job still reads its info)
    return j;
  }

  // Ends every transfer still running (a failure or a cancel) and removes its temporary file.
  void drop_all() {
    while (!running_.empty()) take(running_.begin()->first)->discard();
  }

  Outcome settle(MultiJob& j, CURLcode rc, std::exception_ptr& error, std::optional<Ms>& wait);
  std::unique_ptr<MultiJob> make_job(const std::vector<DownloadJob>& jobs, size_t i, std::string host, bool memory);
  void poll(const std::vector<Pending>& pending);

  CURLM* m_;
  std::map<CURL*, std::unique_ptr<MultiJob>> running_;
  std::vector<CURL*> idle_;
  std::map<std::string, HostState> hosts_;
};

thread_local DownloadPool* t_current_pool = nullptr;

// Verifies and installs a finished attempt. The error is the one a sequential download would
// have thrown; the outcome says whether trying again may help.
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
    return install_body(*j.file, j.job->dest, j.job->expected, j.algo, error);
  } catch (...) {
    return settle_error(error, Outcome::Final);
  }
}

std::unique_ptr<MultiJob> DownloadPool::make_job(const std::vector<DownloadJob>& jobs, size_t i, std::string host,
                                                 bool memory) {
  auto j = std::make_unique<MultiJob>();
  j->index = i;
  j->job = &jobs[i];
  j->host = std::move(host);
  if (memory) {
    j->mem = std::make_unique<MemorySink>();
    return j;
  }
  j->algo = checked_algo(jobs[i].dest, jobs[i].expected);
  ensure_parent(jobs[i].dest);
  j->file = std::make_unique<FileSink>(unique_part_path(jobs[i].dest), j->algo, nullptr, BodyLimit({}, 0));
  return j;
}

void DownloadPool::poll(const std::vector<Pending>& pending) {
  long timeout = 200;
  if (running_.empty() && pending.empty()) return;
  for (auto& p : pending) {
    auto left = std::chrono::duration_cast<Ms>(p.ready - app::clock().now()).count();
    timeout = std::min(timeout, std::max(0L, static_cast<long>(left)));
  }
  // Only retries waiting for their time: the wait is the clock's (a test's clock just moves on).
  if (running_.empty()) {
    app::clock().sleep_for(Ms(timeout));
    return;
  }
  CURLMcode mc = curl_multi_poll(m_, nullptr, 0, static_cast<int>(timeout), nullptr);
  if (mc != CURLM_OK) throw AppError::http(std::string("error sending request: ") + curl_multi_strerror(mc));
}

void DownloadPool::run(const std::vector<DownloadJob>& jobs, unsigned bound, const std::function<void(size_t)>& on_done,
                       const std::atomic<bool>* cancel, std::string* memory_out) {
  const size_t n = jobs.size();
  std::vector<std::exception_ptr> errors(n);
  std::vector<bool> done(n, false);
  std::vector<RetryBudget> budgets(n, RetryBudget(RetryTimes{}));
  std::vector<Pending> pending;
  size_t next = 0, reported = 0, first_fail = n;
  // Each job's host, parsed once: the loop asks whether a host is free on every turn.
  std::vector<std::string> origins;
  origins.reserve(n);
  for (const auto& job : jobs) origins.push_back(origin_of(job.url));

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
      start(make_job(jobs, i, origins[i], memory_out != nullptr), fresh);
    } catch (...) {
      record_failure(i, std::current_exception());
    }
  };
  auto host_free = [&](size_t i) { return hosts_[origins[i]].can_start(); };

  for (;;) {
    if (cancel && cancel->load()) throw cancelled_error();
    // Retries due first (they belong to earlier jobs), then new jobs in order.
    std::sort(pending.begin(), pending.end(), [](auto& a, auto& b) { return a.index < b.index; });
    for (auto it = pending.begin(); it != pending.end() && running_.size() < bound;) {
      if (it->ready > app::clock().now() || !host_free(it->index)) {
        ++it;
        continue;
      }
      Pending p = *it;
      it = pending.erase(it);
      try_start(p.index, p.fresh);
    }
    while (running_.size() < bound && next < n && next < first_fail) {
      if (!host_free(next)) break;
      try_start(next++, false);
    }
    while (reported < n && done[reported] && !errors[reported]) {
      if (on_done) on_done(reported);
      ++reported;
    }
    if (running_.empty() && pending.empty() && (next >= n || next >= first_fail)) break;

    int still = 0;
    CURLMcode mc = curl_multi_perform(m_, &still);
    if (mc != CURLM_OK) throw AppError::http(std::string("error sending request: ") + curl_multi_strerror(mc));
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
      long version = 0;
      curl_easy_getinfo(h, CURLINFO_HTTP_VERSION, &version);
      HostState& host = hosts_[j->host];
      const size_t i = j->index;
      if (o == Outcome::Ok) {
        host.healthy(version == CURL_HTTP_VERSION_2_0 || version == CURL_HTTP_VERSION_3);
        if (memory_out) *memory_out = std::move(j->mem->out);
        done[i] = true;
        continue;
      }
      j->discard();
      if (o == Outcome::Transient) host.strained();
      if (auto retry = budgets[i].next(o, wait))
        pending.push_back({app::clock().now() + retry->wait, i, retry->fresh});
      else
        record_failure(i, error);
    }
    // A freed slot is refilled at once; waiting for the other transfers first would leave
    // it idle for up to a whole answer time.
    if (!freed) poll(pending);
  }
  if (first_fail < n) std::rethrow_exception(errors[first_fail]);
}

unsigned parallel_bound(unsigned requested) {
  long env = env_long("QUOR_DOWNLOAD_PARALLEL", 0);
  unsigned n = env > 0 ? static_cast<unsigned>(std::min(env, 256L)) : requested;
  return n == 0 ? 1 : n;
}

template <typename Fn>
void with_pool(Fn&& fn) {
  client();  // the shared caches must exist before the first handle is set up
  if (t_current_pool) return fn(*t_current_pool);
  DownloadPool pool;
  fn(pool);
}
}  // namespace

DownloadSession::DownloadSession() {
  if (t_current_pool) return;
  client();
  auto pool = std::make_shared<DownloadPool>();
  t_current_pool = pool.get();
  pool_ = std::move(pool);
}

DownloadSession::~DownloadSession() {
  if (pool_ && t_current_pool == pool_.get()) t_current_pool = nullptr;
}

void download_many(std::vector<DownloadJob> jobs, unsigned max_parallel, const std::function<void(size_t)>& on_done,
                   const std::atomic<bool>* cancel) {
  if (jobs.empty()) return;
  const unsigned bound = parallel_bound(max_parallel);
  with_pool([&](DownloadPool& pool) { pool.run(jobs, bound, on_done, cancel, nullptr); });
}

std::string fetch_bytes(const std::string& url) {
  if (!scheme_allowed(url) || !url_parses(url)) return http_get_bytes(url);  // its builder error
  std::vector<DownloadJob> job{DownloadJob{url, {}, std::nullopt}};
  std::string out;
  with_pool([&](DownloadPool& pool) { pool.run(job, 1, {}, nullptr, &out); });
  return out;
}

void fetch_file(const std::string& url, const fs::path& dest, const ExpectedDigest& expected) {
  download_many({DownloadJob{url, dest, expected}}, 1);
}

}  // namespace quor::util
