/*
 * Runs HTTP requests for the rest of the launcher over libcurl, with one lazily built Client that
 * owns the share object and a pool of idle easy handles. perform() leases a handle for the whole
 * call, applies the common options through Client::setup, runs each redirect as its own hop, and
 * reports the final answer to a Sink. http_request collects the body in memory and
 * http_request_streaming hands it to callbacks. Both take the request's own cancel flag when it
 * has one, otherwise the flag that CancelOnThisThread set for this thread. The CA file path is
 * global state read under a mutex each time a handle is set up.
 */
#include "util/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "base/build_config.h"
#include "base/error.h"
#include "platform/os.h"
#include "platform/process.h"
#include "util/http_internal.h"
#include "util/text.h"

// The process's one client: its shared caches and pooled handles, one request run to its
// final answer (redirects by hand), the error texts, and the request helpers of util/http.h.
namespace quor::util {

namespace http_internal {

namespace {

// Used when QUOR_HTTP_STALL_SECS is unset, empty, not a whole number or refused by env_long. A
// request's own stall_secs above 0 overrides both.
constexpr long kDefaultStallSecs = 60;
constexpr long kDefaultConnectSecs = 30;
// Handles released while the pool already holds this many are cleaned up, closing their
// connections, so a burst of parallel requests does not keep every connection open afterwards.
constexpr size_t kMaxIdleHandles = 16;

// set_ca_file and setup may run on different threads, so g_ca_file is only touched under this
// mutex.
std::mutex g_ca_mu;
std::string g_ca_file;

// Returns a copy, so a later set_ca_file cannot change the text while a handle is being set up.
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
  // Any failure throws, and client() then leaves its slot empty so the next call builds a new
  // Client.
  Client() {
    // Transfers run with CURLOPT_NOSIGNAL (worker threads), so libcurl leaves SIGPIPE alone: a
    // peer closing a TLS connection while it is written to must fail that write, not end us.
    platform::ignore_broken_pipe();
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    share_ = curl_share_init();
    if (!share_) throw std::runtime_error("curl_share_init failed");
    // The share object is used by handles on several threads, so libcurl must lock each kind of
    // shared data through these callbacks. Only DNS and TLS session data are shared.
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Client::lock_cb);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Client::unlock_cb);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    user_agent_ = std::string("quorsys/QuorLauncher/0.1.0 (") + quor::build::kContactEmail + ")";
  }

  CURL* acquire() {
    std::lock_guard lk(pool_mu_);
    return take_handle(idle_);
  }

  // Handles go back on the end of idle_, and take_handle pops from the end, so the most recently
  // used handle, with its warm connection, is handed out first.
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
  void setup(CURL* h, char* errbuf, long receive_buffer) const {
    curl_easy_setopt(h, CURLOPT_USERAGENT, user_agent_.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, env_long("QUOR_HTTP_CONNECT_SECS", kDefaultConnectSecs));
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's tunnel answer is not the answer
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, receive_buffer);
    curl_easy_setopt(h, CURLOPT_SHARE, share_);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Cleared before every hop, so with_url never reports a message left over from an earlier
    // transfer on this handle.
    errbuf[0] = '\0';
    // libcurl copies string options, so pointing at the local copy is fine. With no CA file set,
    // the system's roots stay in force.
    if (std::string ca = ca_file(); !ca.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
  }

 private:
  // The modulo keeps the index inside locks_ for any lock_data value. Each kind of shared data
  // below CURL_LOCK_DATA_LAST gets its own mutex.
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
  // The mutex makes concurrent first uses build a single Client. The Client is never deleted, so
  // pooled handles and the share object stay valid until exit.
  static std::mutex mu;
  static Client* slot = nullptr;  // lives until the process ends, like the connections
  std::lock_guard lk(mu);
  if (!slot) slot = new Client();
  return *slot;
}

// Holds one handle for a whole perform() call, across all its redirect hops, and returns it to the
// pool on every exit path, including exceptions.
struct HandleLease {
  CURL* h;
  HandleLease() : h(client().acquire()) {}
  ~HandleLease() { client().release(h); }
  HandleLease(const HandleLease&) = delete;
  HandleLease& operator=(const HandleLease&) = delete;
};

// Hands the body on as it arrives; a callback's exception ends the transfer.
class CallbackSink : public Sink {
 public:
  // Keeps references, not copies. The std::function objects must outlive the sink, which they do
  // for the one http_request_streaming call that makes it.
  CallbackSink(const std::function<void(long, const HttpHeaders&)>& on_begin,
               const std::function<void(std::string_view)>& on_chunk)
      : on_begin_(on_begin), on_chunk_(on_chunk) {}
  void begin(long status, const HttpHeaders& headers, std::optional<uint64_t>) override {
    if (on_begin_) on_begin_(status, headers);
  }
  // Returning false tells the transfer to stop. The stored exception is rethrown by perform() once
  // curl_easy_perform returns.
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
  // On allocation failure curl_slist_append returns null and leaves the old list intact. It is
  // kept in l, so the destructor still frees it.
  void add(const std::string& s) {
    auto* n = curl_slist_append(l, s.c_str());
    if (!n) throw std::bad_alloc();
    l = n;
  }
};

// Header names compare without ASCII case, so "content-type" matches a caller's "Content-Type".
bool has_header(const HttpHeaders& hs, std::string_view name) {
  for (auto& [k, v] : hs)
    if (equal_ignoring_ascii_case(k, name)) return true;
  return false;
}

}  // namespace

long stall_window_secs() { return env_long("QUOR_HTTP_STALL_SECS", kDefaultStallSecs); }

// Takes only a whole decimal number with nothing after it and not below least. For example, "90"
// gives 90, while "90s", "" or an unset variable gives fallback.
long env_long(const char* name, long fallback, long least) {
  const auto v = platform::env_utf8(name);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  return (end && *end == '\0' && n >= least) ? n : fallback;
}

// Reset again here, so a handle taken from the pool starts with default options even if it was
// pushed without going through release.
CURL* take_handle(std::vector<CURL*>& idle) {
  if (!idle.empty()) {
    CURL* h = idle.back();
    idle.pop_back();
    curl_easy_reset(h);
    return h;
  }
  CURL* h = curl_easy_init();
  if (!h) throw AppError::http("builder error: cannot create a transfer handle");
  return h;
}

void ensure_client() { client(); }

void setup_handle(CURL* h, char* errbuf, long receive_buffer) { client().setup(h, errbuf, receive_buffer); }

// is_cancelled_error recognises this error by its kind together with this exact detail text, so
// the two must stay in step.
AppError cancelled_error() { return AppError::other("Abgebrochen"); }

namespace {
// Set and restored only by CancelOnThisThread. The pointed-to flag must outlive the scope that set
// it.
thread_local const std::atomic<bool>* t_cancel = nullptr;
}  // namespace

// A request's own flag takes precedence over the thread's flag. With neither, the result is null
// and the transfer is not cancellable.
const std::atomic<bool>* cancel_flag(const std::atomic<bool>* own) { return own ? own : t_cancel; }

// Prefers curl's detailed error buffer over the generic text for the code, e.g. "error sending
// request for url (U): Could not resolve host: h".
std::string with_url(const std::string& kind, const std::string& url, const char* errbuf, CURLcode code) {
  std::string s = kind + " for url (" + url + ")";
  std::string why = (errbuf && *errbuf) ? std::string(errbuf) : std::string(curl_easy_strerror(code));
  if (!why.empty()) s += ": " + why;
  return s;
}

bool scheme_allowed(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = lower_ascii(url.substr(0, colon));
  return scheme == "http" || scheme == "https";
}

std::string origin_of(const std::string& url) {
  CURLU* u = curl_url();
  std::string out;
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    out = lower_ascii(std::string(scheme ? scheme : "") + "://" + (host ? host : "") + ":" + (port ? port : ""));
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

// Redirects are followed here rather than by libcurl, so each target can be checked, shown to
// before_redirect and stripped of credentials before it is requested.
HttpResponse perform(const HttpRequest& req, Sink& sink, Attempt* attempt) {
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
    // Clears the previous hop's options (body, custom method, header list) before this hop's are
    // set. The handle's connections survive the reset.
    if (hop > 0) curl_easy_reset(h);
    Transfer t;
    t.sink = &sink;
    t.follow = req.follow_redirects;
    t.cancel = cancel_flag(req.cancel);
    client().setup(h, t.errbuf, kLargeReceiveBuffer);
    t.stall_secs = req.stall_secs > 0 ? req.stall_secs : stall_window_secs();
    t.install(h);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    if (attempt && attempt->fresh) curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);

    SlistGuard list;
    // "Name;" is libcurl's form for sending a header with an empty value. "Name:" without a value,
    // as below, removes a header libcurl would otherwise add itself.
    for (auto& [k, v] : headers) list.add(v.empty() ? k + ";" : k + ": " + v);
    if (req.exact_headers) {
      if (!has_header(headers, "accept")) list.add("Accept:");
      if (body && !has_header(headers, "content-type")) list.add("Content-Type:");
    }
    // Stops libcurl from sending "Expect: 100-continue" and waiting for the server's go-ahead
    // before sending the body.
    if (body && !has_header(headers, "expect")) list.add("Expect:");
    if (list.l) curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.l);

    // A GET that has a body falls through to the last branch: its body is sent as POST fields
    // under the custom verb "GET".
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
      // Verbs such as PUT or DELETE reuse the POST body setup and only replace the method name on
      // the request line.
      if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
      // Recorded before t.fail, so a caller retrying the request can tell a transient failure from
      // a final one.
      if (attempt) attempt->transient = t.may_retry(rc);
      t.fail(rc, url, hop > 0);
    }
    // An exception captured by the sink (a throwing callback) reaches the caller as itself rather
    // than as a transfer error.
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
      // hop counts the redirects already followed, so this check fails on the redirect answered at
      // hop kMaxRedirects, before one more hop would run.
      if (hop + 1 > kMaxRedirects) {
        std::snprintf(t.errbuf, sizeof t.errbuf, "too many redirects (more than %ld)", kMaxRedirects);
        t.fail(CURLE_TOO_MANY_REDIRECTS, url, true);
      }
      if (!scheme_allowed(next_url)) {
        std::snprintf(t.errbuf, sizeof t.errbuf, "redirect to a URL scheme that is not allowed");
        t.fail(CURLE_TOO_MANY_REDIRECTS, url, true);
      }
      // Called after the target has been checked and before anything is sent to it. If the
      // callback throws, the loop ends and the handle goes back to the pool through the lease.
      if (req.before_redirect) req.before_redirect(next_url);
      // 303 always, and 301/302 after a POST, continue as a GET without the body.
      if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
        // A HEAD request stays HEAD, so a 303 never turns it into a request with a body.
        if (method != "HEAD") method = "GET";
        if (body) {
          body.reset();
          std::erase_if(headers, [](auto& kv) {
            return equal_ignoring_ascii_case(kv.first, "content-type") ||
                   equal_ignoring_ascii_case(kv.first, "content-length");
          });
        }
      }
      // Compared with the first URL's origin, not the previous hop's. Once erased, the credential
      // headers stay gone even if a later hop returns to the first origin.
      if (origin_of(next_url) != first_origin && !req.credential_headers.empty()) {
        std::erase_if(headers, [&](auto& kv) {
          return std::any_of(req.credential_headers.begin(), req.credential_headers.end(),
                             [&](const std::string& n) { return equal_ignoring_ascii_case(n, kv.first); });
        });
      }
      url = std::move(next_url);
      continue;
    }

    // Starts the sink here if the transfer did not already begin it, so begin is not called twice
    // for one answer.
    if (!t.final_begun) {
      t.final_begun = true;
      sink.begin(status, t.headers, std::nullopt);
    }
    HttpResponse resp;
    resp.status = status;
    char* eff = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &eff);
    // Falls back to the last hop's URL when libcurl reports no effective URL.
    resp.final_url = eff ? eff : url;
    resp.headers = std::move(t.headers);
    return resp;
  }
}

}  // namespace http_internal

using namespace http_internal;

// Takes effect for handles set up afterwards; transfers already running keep the CA setting they
// started with. An empty path restores the system's roots.
void set_ca_file(const std::string& path) {
  std::lock_guard lk(g_ca_mu);
  g_ca_file = path;
}

// Returns the first match, so a repeated header such as Set-Cookie yields only its first value.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (auto& [k, v] : headers)
    if (equal_ignoring_ascii_case(k, name)) return v;
  return std::nullopt;
}

// A status missing from the table, such as 299, gives an empty view.
std::string_view reason_phrase(long status) {
  static const std::map<long, std::string_view> phrases = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {418, "I'm a teapot"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  auto it = phrases.find(status);
  return it == phrases.end() ? std::string_view() : it->second;
}

std::string status_error_text(long status, const std::string& url) {
  // Any status outside 400..499 is called a server error. For example, 503 gives "HTTP status
  // server error (503 Service Unavailable) for url (U)", and 599 gives "(599)" with no phrase.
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
  // Statuses below 400, including 3xx answers that were not followed, pass without an error.
  if (status >= 400 && status <= 599) throw AppError::http(status_error_text(status, final_url));
}

void check_status(const HttpResponse& resp) { check_status(resp.status, resp.final_url); }

// Keeps only the unreserved ASCII characters and encodes every other byte on its own. For example,
// "a b/ü" becomes "a%20b%2F%C3%BC".
std::string url_encode_component(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (is_ascii_alnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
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
  // Unlike url_encode_component, this turns a space into "+", keeps "*" and encodes "~". For
  // example, {"q","a b~"} gives "q=a+b%7E". An empty field list gives "".
  auto enc = [](std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
      if (c == ' ')
        out += '+';
      else if (is_ascii_alnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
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
  // The sink enforces req.max_body, so an endless body ends the call rather than filling memory.
  MemorySink sink(BodyLimit(req.url, req.max_body));
  HttpResponse resp = perform(req, sink);
  resp.body = std::move(sink.out);
  return resp;
}

HttpResponse http_request_streaming(const HttpRequest& req, const std::function<void(long, const HttpHeaders&)>& on_begin,
                                    const std::function<void(std::string_view)>& on_chunk) {
  // Failing statuses reach on_begin like any other status; nothing here checks the status.
  CallbackSink sink(on_begin, on_chunk);
  return perform(req, sink);
}

HttpResponse http_post_form(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                            HttpHeaders headers) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  // A Content-Type the caller gave, in any letter case, is kept as it is.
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
  // The status is checked only after the whole body has been read into memory under the cap.
  HttpResponse resp = http_request(r);
  check_status(resp);
  return std::move(resp.body);
}

bool is_cancelled_error(const std::exception& e) {
  auto* ae = dynamic_cast<const AppError*>(&e);
  // Compares the detail text too, so another Other error is not mistaken for a cancellation.
  return ae && ae->kind() == AppError::Kind::Other && ae->detail() == "Abgebrochen";
}

// Saves the thread's previous flag and restores it in the destructor, which is how scopes nest.
// Scopes must end in reverse order on the thread that made them.
CancelOnThisThread::CancelOnThisThread(const std::atomic<bool>& flag) : outer_(http_internal::t_cancel) {
  http_internal::t_cancel = &flag;
}

CancelOnThisThread::~CancelOnThisThread() { http_internal::t_cancel = outer_; }

}  // namespace quor::util
