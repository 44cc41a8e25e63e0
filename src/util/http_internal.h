#pragma once
// The pieces the HTTP client, its retry policy, the file sinks and the download pool share.
// Private to util: callers use util/http.h.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "platform/file.h"
#include "platform/temp_file.h"
#include "util/digest.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::util::http_internal {
namespace fs = std::filesystem;

constexpr long kMaxRedirects = 10;

// A whole number from the environment, at least `least`; anything else gives the fallback.
long env_long(const char* name, long fallback, long least = 1);

// A transfer handle for the next request: the last of `idle` (taken out of it and reset, its
// connections kept), or a new one. The caller holds whatever lock guards `idle`.
CURL* take_handle(std::vector<CURL*>& idle);

// ---- the shared client (http.cpp) -------------------------------------------------------

// Builds the process's client on first use (its DNS and TLS caches must exist before a
// handle is set up).
void ensure_client();
// Receive buffers: a large one for single downloads of any size, a small one for the pool's
// mostly small objects. Each transfer sets its size once: libcurl reallocates the buffer on
// every change, and a detour through the large size cost a fresh 512 KiB block per object.
constexpr long kLargeReceiveBuffer = 512L * 1024L;
constexpr long kSmallReceiveBuffer = 64L * 1024L;
// The options every transfer of the launcher carries, on a fresh or reset handle.
void setup_handle(CURL* h, char* errbuf, long receive_buffer);

// ---- errors (http.cpp) ------------------------------------------------------------------

AppError cancelled_error();
// The flag a transfer is stopped by: its own, else this thread's (CancelOnThisThread), else none.
const std::atomic<bool>* cancel_flag(const std::atomic<bool>* own);
std::string with_url(const std::string& kind, const std::string& url, const char* errbuf, CURLcode code);
bool scheme_allowed(std::string_view url);
// scheme://host:port of a URL, as libcurl parses it (default ports filled in).
std::string origin_of(const std::string& url);
bool url_parses(const std::string& url);

// ---- retrying one object (http_retry.cpp) -----------------------------------------------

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

bool transient_code(CURLcode rc);
// A failing status: a busy or broken server may answer the next try; a refusal will not change.
Outcome status_outcome(long status);
// Retry-After in seconds; an HTTP date or nonsense counts as absent.
std::optional<Ms> retry_after(const HttpHeaders& headers);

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
void wait_unless_cancelled(Ms wait, const std::atomic<bool>* cancel);

// ---- one transfer (http.cpp) ------------------------------------------------------------

// Receives the final response of a transfer (redirect hops are skipped before it sees
// anything). begin() comes once before the first body byte; body() may refuse (return
// false) to abort, after storing the reason in `error`.
struct Sink {
  virtual ~Sink() = default;
  virtual void begin(long status, const HttpHeaders& headers, std::optional<uint64_t> total) {}
  virtual bool body(const char* data, size_t len) = 0;
  std::exception_ptr error;
};

// The stall limit: a transfer that moves fewer than this many bytes a second, on average over
// its window (stall_window_secs(), or a request's own), ends with a "transfer stalled" error.
// A server that trickles a few bytes now and then cannot hold a command forever; a slow but
// living connection passes easily.
constexpr long kStallBytesPerSec = 1024;
// QUOR_HTTP_STALL_SECS, else 60.
long stall_window_secs();

struct Transfer {
  CURL* h = nullptr;
  Sink* sink = nullptr;
  bool follow = true;
  const std::atomic<bool>* cancel = nullptr;
  long stall_secs = 60;  // the stall limit's window
  bool stalled = false;
  SteadyClock::time_point window_start{};
  curl_off_t window_moved = 0;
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
      if (equal_ignoring_ascii_case(k, "location")) return true;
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

  // False once the window that just ended moved too few bytes (bytes sent count too).
  bool still_moving(curl_off_t moved) {
    const auto now = SteadyClock::now();
    if (window_start == SteadyClock::time_point{}) {
      window_start = now;
      window_moved = moved;
      return true;
    }
    if (now - window_start < std::chrono::seconds(stall_secs)) return true;
    if (moved - window_moved < static_cast<curl_off_t>(kStallBytesPerSec) * stall_secs) {
      stalled = true;
      return false;
    }
    window_start = now;
    window_moved = moved;
    return true;
  }

  static int on_progress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(self);
    if (t->cancel && t->cancel->load()) {
      t->cancelled = true;
      return 1;
    }
    return t->still_moving(dlnow + ulnow) ? 0 : 1;
  }

  void install(CURL* handle) {
    h = handle;
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // Called about once a second even while nothing arrives: the stall limit and the
    // cancel flag are checked there.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
  }

  // Whether another try may mend a transfer that failed with `rc`: not when the caller
  // cancelled it or the sink refused the body (a write error, a callback's exception).
  bool may_retry(CURLcode rc) const { return (stalled || transient_code(rc)) && !cancelled && !(sink && sink->error); }

  // Turns a failed transfer into the error the caller sees. `hop` > 0 means the failing
  // request was reached through a redirect.
  [[noreturn]] void fail(CURLcode code, const std::string& url, bool after_redirect) {
    if (sink && sink->error) std::rethrow_exception(sink->error);
    if (stalled && !cancelled) {
      const char* kind = final_begun || headers_done ? "request or response body error" : "error sending request";
      throw AppError::http(std::string(kind) + " for url (" + url + "): transfer stalled: fewer than " +
                           std::to_string(kStallBytesPerSec * stall_secs) + " bytes in " + std::to_string(stall_secs) +
                           " seconds");
    }
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) throw cancelled_error();
    std::string kind;
    switch (code) {
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT: kind = after_redirect ? "error following redirect" : "builder error"; break;
      case CURLE_TOO_MANY_REDIRECTS: kind = "error following redirect"; break;
      case CURLE_BAD_CONTENT_ENCODING: kind = "error decoding response body"; break;
      default: kind = final_begun || headers_done ? "request or response body error" : "error sending request";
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

// What a caller that retries needs of one request beyond its answer.
struct Attempt {
  bool fresh = false;      // in: open a new connection instead of reusing one
  bool transient = false;  // out: the request failed in a way another try may mend
};

// Runs one request to its final response, following redirects by hand so that credential
// headers can be dropped when the host changes and every hop's scheme is checked.
HttpResponse perform(const HttpRequest& req, Sink& sink, Attempt* attempt = nullptr);

// ---- files (http_files.cpp) -------------------------------------------------------------

void ensure_parent(const fs::path& dest);
std::optional<DigestAlgo> checked_algo(const fs::path& dest, const ExpectedDigest& expected);
void remove_quietly(const fs::path& p);

// Writes the body of a final 2xx/3xx answer into a part file of its own beside `dest` (a
// temporary file, platform/temp_file.h, ending in ".part") while hashing it.
class FileSink : public Sink {
 public:
  static constexpr size_t kDirectWrite = 16 * 1024;
  FileSink(fs::path dest, std::optional<DigestAlgo> algo, const StreamOptions* opts, BodyLimit limit)
      : dest_(std::move(dest)), opts_(opts), limit_(std::move(limit)) {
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
      if (!part_.is_open()) open_file();
      // A piece as large as the transfer's receive buffer fills goes straight to the system,
      // as a plain download tool writes it: collecting it first would copy every byte once
      // more into a buffer that each new file has to fault in afresh.
      auto& file = part_.file();
      if (auto ec = n >= kDirectWrite ? file.write_all(d, n) : file.write(d, n)) throw AppError::io(ec);
      if (hasher_) hasher_->update(d, n);
      done_ += n;
      if (opts_ && opts_->progress) opts_->progress(done_, total_);
    } catch (...) {
      error = std::current_exception();
      return false;
    }
    return true;
  }
  // Makes sure the file exists (an empty body still gives an empty file).
  void finish_body() {
    if (!part_.is_open()) open_file();
  }
  std::string digest() { return hasher_ ? hasher_->hex_final() : std::string(); }
  // Writes what is still buffered, closes the part file and renames it onto the destination;
  // on failure the part file is gone and the destination is as it was.
  void keep() {
    if (auto ec = part_.keep(dest_)) throw AppError::io(ec);
  }
  // The part file itself, unkept, for a caller that renames it where it decides.
  platform::TempFile take() { return std::move(part_); }
  void discard() { part_.discard(); }

 private:
  void open_file() {
    if (part_.is_open()) return;
    std::error_code ec;
    part_ = platform::TempFile::create(dest_, ".part", ec);
    if (ec) throw AppError::io(ec);
  }

  fs::path dest_;
  const StreamOptions* opts_;
  BodyLimit limit_;
  std::optional<Hasher> hasher_;
  platform::TempFile part_;  // buffered: the body arrives in small pieces
  long status_ = 0;
  std::optional<uint64_t> total_;
  uint64_t done_ = 0;
};

Outcome settle_error(std::exception_ptr& error, Outcome kind);

// How an attempt that got a failing status ends: its error and the wait the server asked
// for. None for any other status.
std::optional<Outcome> failing_status(long status, const std::string& final_url, const HttpHeaders& headers,
                                      std::exception_ptr& error, std::optional<Ms>& asked);

// Verifies a complete body against its digest. A body that does not match is the attempt's
// error (the sink then removes its file).
Outcome verify_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected, std::optional<DigestAlgo> algo,
                    std::exception_ptr& error);

// verify_body, then moves a body that matches onto dest; file failures throw.
Outcome install_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected, std::optional<DigestAlgo> algo,
                     std::exception_ptr& error);

}  // namespace quor::util::http_internal
