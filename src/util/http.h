#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/json.h"
#include "platform/temp_file.h"

// The process's one HTTP client and the download helpers built on it.
//
// Every request sends the launcher's User-Agent, uses the system's root certificates, speaks
// HTTP/2 where the server offers it, follows at most 10 redirects (http and https only) and
// honours the proxy environment variables. A connect time-out and a stall limit (fewer than
// 1 KiB a second on average over a window of 60 seconds, QUOR_HTTP_STALL_SECS) end a call to
// a dead, stalled or trickling server with an Http error; there is no overall time limit, so
// large downloads still finish. Every answer held in memory is capped (kMaxDocumentBytes
// unless the caller says otherwise). Connections are reused across calls.
//
// Error texts (AppError kind Http, display "HTTP-Fehler: " + text):
//   "builder error for url (URL): ..."               URL unusable (bad syntax, not http/https)
//   "error sending request for url (URL): ..."        connect, TLS, send, no answer
//   "error following redirect for url (URL): ..."     too many redirects, bad target
//   "request or response body error for url (URL): ..." the body broke off
//   "... for url (URL): transfer stalled: fewer than N bytes in S seconds"  the stall limit
//   "response body too large for url (URL): more than N bytes"   an in-memory answer's cap
//   "HTTP status client error (404 Not Found) for url (FINAL_URL)"   400..499
//   "HTTP status server error (503 Service Unavailable) for url (FINAL_URL)"   500..599
namespace quor::util {

// The cap on a remote document held in memory (a version list, a search answer, a manifest):
// far above any real one (the largest, the game's version list, is about 1.5 MB), far below
// what an endless body would take.
inline constexpr uint64_t kMaxDocumentBytes = 32ull << 20;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Sent in this order after the User-Agent. A header given here replaces the client's own
  // header of that name.
  HttpHeaders headers;
  // Request body (form text from form_encode, JSON bytes, ...); absent for none.
  std::optional<std::string> body;
  // When true, nothing but `headers`, the User-Agent, Host and the body's Content-Length is
  // sent: no "Accept: */*", no Content-Type the caller did not give.
  bool exact_headers = false;
  // Names (any case) of headers that carry a credential (API keys, tokens). They are dropped
  // once a redirect leads to another host (scheme, host or port differ).
  std::vector<std::string> credential_headers;
  bool follow_redirects = true;
  // Called with each redirect's target before it is requested; throwing refuses the hop, and
  // the exception ends the call before anything is sent there.
  std::function<void(const std::string& next_url)> before_redirect;
  // Polled during the transfer; when it becomes true the call ends with cancelled().
  const std::atomic<bool>* cancel = nullptr;
  // The window of the stall limit in seconds; 0 keeps the client's default. Event streams that
  // may idle while the server thinks set it higher.
  long stall_secs = 0;
  // For answers kept in memory: a body longer than this ends the call with
  // body_too_large_text (Http). Streamed answers (http_request_streaming) are the caller's
  // to bound.
  uint64_t max_body = kMaxDocumentBytes;
};

// "response body too large for url (URL): more than N bytes".
std::string body_too_large_text(const std::string& url, uint64_t limit);

struct HttpResponse {
  long status = 0;
  std::string final_url;  // after redirects
  HttpHeaders headers;    // of the final response, names as the server sent them
  std::string body;

  // First header of that name (ASCII case ignored), or nullopt.
  std::optional<std::string> header(std::string_view name) const;
};

// Trusts only the authorities in this PEM file instead of the system's (empty: the system's
// again). Tests and benchmarks point the client at a loopback TLS fake with it.
void set_ca_file(const std::string& path);

// Sends the request. Failing statuses do not throw; transport failures throw AppError(Http).
HttpResponse http_request(const HttpRequest& req);

// Like http_request, but hands the final response's body to `on_chunk` piece by piece as it
// arrives, after `on_begin` has seen its status and headers (for every status); the returned
// response has an empty body. A callback that throws ends the transfer and its exception
// reaches the caller. Transport failures throw AppError(Http): "error sending request ..."
// before `on_begin`, "request or response body error ..." once the body has begun.
HttpResponse http_request_streaming(const HttpRequest& req,
                                    const std::function<void(long status, const HttpHeaders& headers)>& on_begin,
                                    const std::function<void(std::string_view chunk)>& on_chunk);

// Reads an answer's body with `read`: a body that breaks the reader's rules (JsonError) is the
// client's decoding failure, Http "error decoding response body: " + the reader's message.
template <class F>
auto decode_body(F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const JsonError& e) {
    throw AppError::http(std::string("error decoding response body: ") + e.what());
  }
}

// Throws the standard status error when 400 <= status <= 599.
void check_status(const HttpResponse& resp);
void check_status(long status, const std::string& final_url);
// "HTTP status client error (404 Not Found) for url (URL)".
std::string status_error_text(long status, const std::string& url);
// The canonical reason phrase ("Not Found"), or "" when the status has none.
std::string_view reason_phrase(long status);

// application/x-www-form-urlencoded: percent-encoding with "+" for spaces.
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields);
std::string url_encode_component(std::string_view s);

// POST helpers for the sign-in and service calls: they set the Content-Type and return the
// response without a status check.
HttpResponse http_post_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                            HttpHeaders headers = {});
HttpResponse http_post_json(const std::string& url, std::string json_bytes, HttpHeaders headers = {});

// GET into memory; statuses 400..599 throw the status error. Returns the body. A body longer
// than `max_body` ends the transfer with body_too_large_text.
std::string http_get_bytes(const std::string& url, uint64_t max_body = kMaxDocumentBytes);

// Optional (algorithm, expected hex). An empty hex text means no check; an algorithm name
// other than "sha1", "sha256", "sha512" or "md5" is refused with HashMismatch before any
// request is made.
using ExpectedDigest = std::optional<std::pair<std::string, std::string>>;

struct StreamOptions {
  const std::atomic<bool>* cancel = nullptr;
  // Bytes received so far and the total when the server announced one.
  std::function<void(uint64_t done, std::optional<uint64_t> total)> progress;
  // A body longer than this fails (body_too_large_text, not tried again) and its part file
  // is removed; 0 for no limit.
  uint64_t max_bytes = 0;
  // False: one try only, for callers that decide themselves what a failure means (the
  // server sync moves on to the entry's next URL).
  bool retry = true;
};

// For large files (runtimes, packs): hashes while writing to a unique temporary part file
// beside dest and renames it onto dest only when the digest matches. Memory stays flat.
// Retries like download_many: a transfer that breaks off, stalls, times out or meets 5xx or
// 429 is tried up to three more times after the same waits (Retry-After honoured), a body
// that fails its digest once more on a new connection. Every try writes a new temporary file
// and progress starts again from 0; the cancel flag also ends a wait between tries. On
// failure the temporary file is removed, dest keeps what it held and the error is the last
// try's.
void download_file_streaming(const std::string& url, const std::filesystem::path& dest, const ExpectedDigest& expected,
                             const StreamOptions& opts = {});

// download_file_streaming without its last step: the verified body stays in its temporary file
// beside dest, named after it, and is answered unkept, for a caller that moves it into place
// itself (TempFile::keep, under a lock of its own). Failures as there: nothing is left behind.
platform::TempFile download_unkept(const std::string& url, const std::filesystem::path& dest, const ExpectedDigest& expected,
                                   const StreamOptions& opts = {});

struct DownloadJob {
  std::string url;
  std::filesystem::path dest;
  ExpectedDigest expected;
};

// Runs the jobs with at most `max_parallel` transfers at once (env QUOR_DOWNLOAD_PARALLEL
// overrides the bound). Per host, HTTP/1.1 starts with 8 connections and grows by one per
// healthy answer up to 16; once a host answers over HTTP/2 its streams share one connection
// (up to 64 at once); errors, 429 and 5xx halve what the host gets. `on_done(i)` is called
// in job order (0, 1, 2, ...) as the completed prefix grows, on the calling thread.
//
// A transfer that breaks off, stalls, times out or meets 5xx or 429 is tried up to three
// more times, waiting 0.5, 1, 2 s (waited on the clock of base/clock.h) or the
// server's Retry-After when longer (capped at a minute); a
// body that fails its digest is fetched once more on a new connection. On failure the error
// that running the jobs one after another would have met first (lowest failing index, its
// last attempt's text) is thrown once the earlier jobs have finished; later jobs are
// cancelled and no temporary file is left. Each job writes its own unique temporary file and
// renames it onto its dest when verified.
void download_many(std::vector<DownloadJob> jobs, unsigned max_parallel = 64,
                   const std::function<void(size_t index)>& on_done = {}, const std::atomic<bool>* cancel = nullptr);

// GET into memory like http_get_bytes (same errors and cap), with download_many's retries and
// pool.
std::string fetch_bytes(const std::string& url, uint64_t max_body = kMaxDocumentBytes);
// One download with download_many's retries and pool.
void fetch_file(const std::string& url, const std::filesystem::path& dest, const ExpectedDigest& expected);

// While alive, download_many, fetch_bytes and fetch_file on this thread share one transfer
// group: its connections and what it learnt of each host outlive a single call (the stages
// of one launch). Nested sessions use the outer one's group. The group (and with it the HTTP
// library and everything it loads) is made at the session's first transfer, so a session
// that never goes to the network, such as a warm launch, costs nothing.
class DownloadSession {
 public:
  DownloadSession();
  ~DownloadSession();
  DownloadSession(const DownloadSession&) = delete;
  DownloadSession& operator=(const DownloadSession&) = delete;

 private:
  std::shared_ptr<void> pool_;
};

// The error thrown when a cancel flag stops a transfer: AppError(Other) "Abgebrochen".
bool is_cancelled_error(const std::exception& e);

// While alive, the transfers this thread runs without a cancel flag of their own
// (download_many, fetch_bytes, fetch_file, http_request and the helpers on them) stop with
// the cancelled error once `flag` is set: work another thread has found to be in vain (a
// launch's fetch once its Java lookup failed) ends without the flag being handed down every
// step. Scopes nest; the inner one's flag counts.
class CancelOnThisThread {
 public:
  explicit CancelOnThisThread(const std::atomic<bool>& flag);
  ~CancelOnThisThread();
  CancelOnThisThread(const CancelOnThisThread&) = delete;
  CancelOnThisThread& operator=(const CancelOnThisThread&) = delete;

 private:
  const std::atomic<bool>* outer_;
};

}  // namespace quor::util
