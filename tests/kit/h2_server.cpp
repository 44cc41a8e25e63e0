/*
 * Runs a loopback HTTPS server that accepts only HTTP/2 through ALPN. Its certificate is signed by
 * a throw-away authority that is generated at construction and written as PEM, so clients can
 * trust it. An acceptor thread takes connections and starts one worker thread per connection; each
 * worker does the TLS handshake, then drives an nghttp2 server session over non-blocking I/O in a
 * loop of answer, flush, poll and read. A request becomes due `delay` after its last frame, and
 * the atomic counters record connections, requests and the most streams one connection had waiting
 * at once.
 */
#include "kit/h2_server.h"
#include "kit/loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nghttp2/nghttp2.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kit/temp_home.h"

namespace quor::testkit {

namespace {

using Clock = std::chrono::steady_clock;

// The extension is built from its config string against `ctx`, which supplies the issuer and
// subject for values such as key identifiers; X509_add_ext adds a copy, so the built one is freed
// here.
void add_ext(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
  if (!ext) throw std::runtime_error("h2 server: certificate extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by the issuer (itself when none).
X509* make_cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuer_key, long serial) {
  X509* x = X509_new();
  // Version value 2 means X.509 v3, which the extensions added below require.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
  // Valid from one hour back to seven days ahead, which covers any test run even with a small
  // clock difference.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 7 * 86400);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
  // With no issuer the certificate is self-signed, so its issuer name is its own subject.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  if (issuer) {
    add_ext(x, &ctx, NID_basic_constraints, "CA:FALSE");
    add_ext(x, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    add_ext(x, &ctx, NID_ext_key_usage, "serverAuth");
  } else {
    // The root is a critical CA that may sign certificates; the key identifier lets clients link
    // the leaf to it.
    add_ext(x, &ctx, NID_basic_constraints, "critical,CA:TRUE");
    add_ext(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_ext(x, &ctx, NID_subject_key_identifier, "hash");
  }
  // Signed with the issuer's key, or with its own key when self-signed.
  X509_sign(x, issuer_key ? issuer_key : key, EVP_sha256());
  return x;
}

// ALPN callback: the server offers only "h2" in wire format (a length byte, then the name). A
// client that does not list h2 gets a fatal alert, so there is never an HTTP/1.1 fallback.
int select_h2(SSL*, const unsigned char** out, unsigned char* outlen, const unsigned char* in, unsigned inlen, void*) {
  static const unsigned char h2[] = {2, 'h', '2'};
  unsigned char* chosen = nullptr;
  if (SSL_select_next_proto(&chosen, outlen, h2, sizeof h2, in, inlen) != OPENSSL_NPN_NEGOTIATED)
    return SSL_TLSEXT_ERR_ALERT_FATAL;
  *out = chosen;
  return SSL_TLSEXT_ERR_OK;
}

}  // namespace

// State shared by the acceptor and the workers. The counters are atomic; `workers` and `open_fds`
// are guarded by `mu` because the destructor reads them.
struct H2Server::Impl {
  Handler handler;
  std::chrono::milliseconds delay;
  TempDir dir;
  std::string ca_path;
  SSL_CTX* ctx = nullptr;
  int listen_fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  // `conns` counts every accepted socket, including those whose handshake fails; `reqs` counts
  // completed requests.
  std::atomic<size_t> conns{0}, reqs{0}, peak{0};
  std::mutex mu;
  std::vector<std::thread> workers;
  // Kept so the destructor can shut the sockets down and wake workers blocked on them.
  std::vector<int> open_fds;
  std::thread acceptor;

  // Lock-free maximum: a failed compare_exchange_weak reloads `p`, so with p=3 and waiting=5 it
  // stores 5, but if another thread stored 6 meanwhile the loop ends without lowering it.
  void note_peak(size_t waiting) {
    size_t p = peak.load();
    while (waiting > p && !peak.compare_exchange_weak(p, waiting)) {
    }
  }
  void accept_loop();
  void serve(int fd);
};

namespace {

// One HTTP/2 connection: requests wait in `due` until their answer time.
struct Conn {
  H2Server::Impl* srv;
  // The SSL object is owned by serve, which frees it after run returns.
  SSL* ssl;
  int fd;
  nghttp2_session* session = nullptr;
  struct Stream {
    std::string path;
    std::string body;
    size_t sent = 0;
  };
  // Per stream, the request path and the response body with how much of it has gone out.
  std::map<int32_t, Stream> streams;
  // Answer times, earliest first; a multimap because several requests can come due at the same
  // instant.
  std::multimap<Clock::time_point, int32_t> due;

  // Creates an empty entry only for request HEADERS, so on_frame schedules nothing for streams
  // that did not begin as requests.
  static int on_begin_headers(nghttp2_session*, const nghttp2_frame* f, void* self) {
    if (f->hd.type == NGHTTP2_HEADERS && f->headers.cat == NGHTTP2_HCAT_REQUEST)
      static_cast<Conn*>(self)->streams[f->hd.stream_id];
    return 0;
  }
  // Only :path is kept; the method and all other headers are ignored, so every request is answered
  // the same way.
  static int on_header(nghttp2_session*, const nghttp2_frame* f, const uint8_t* name, size_t namelen, const uint8_t* value,
                       size_t valuelen, uint8_t, void* self) {
    auto* c = static_cast<Conn*>(self);
    if (std::string_view(reinterpret_cast<const char*>(name), namelen) == ":path")
      c->streams[f->hd.stream_id].path.assign(reinterpret_cast<const char*>(value), valuelen);
    return 0;
  }
  // A request is complete when END_STREAM arrives on HEADERS (no body) or on DATA. The request
  // body is never stored. The due size passed to note_peak counts this connection's waiting
  // requests, including this one.
  static int on_frame(nghttp2_session*, const nghttp2_frame* f, void* self) {
    auto* c = static_cast<Conn*>(self);
    if ((f->hd.type == NGHTTP2_HEADERS || f->hd.type == NGHTTP2_DATA) && (f->hd.flags & NGHTTP2_FLAG_END_STREAM) &&
        c->streams.count(f->hd.stream_id)) {
      c->due.emplace(Clock::now() + c->srv->delay, f->hd.stream_id);
      c->srv->reqs++;
      c->srv->note_peak(c->due.size());
    }
    return 0;
  }
  // Drops the stream's state once nghttp2 closes it.
  static int on_close(nghttp2_session*, int32_t id, uint32_t, void* self) {
    static_cast<Conn*>(self)->streams.erase(id);
    return 0;
  }
  // Copies up to `len` unsent bytes and marks EOF once all are out. Example: a 40000-byte body
  // read with len 16384 goes out as 16384, 16384 and 7232 bytes, with EOF on the last.
  static ssize_t read_body(nghttp2_session*, int32_t id, uint8_t* buf, size_t len, uint32_t* flags, nghttp2_data_source*,
                           void* self) {
    auto* c = static_cast<Conn*>(self);
    auto& s = c->streams[id];
    size_t n = std::min(len, s.body.size() - s.sent);
    std::memcpy(buf, s.body.data() + s.sent, n);
    s.sent += n;
    if (s.sent == s.body.size()) *flags |= NGHTTP2_DATA_FLAG_EOF;
    return static_cast<ssize_t>(n);
  }

  // Pops every entry whose time has passed and submits its answer. The handler runs on this
  // connection's thread. nghttp2_submit_response copies the header pairs, so the local `len`
  // string may end after the call.
  void answer_due() {
    auto now = Clock::now();
    while (!due.empty() && due.begin()->first <= now) {
      int32_t id = due.begin()->second;
      due.erase(due.begin());
      auto& s = streams[id];
      s.body = srv->handler(s.path);
      std::string len = std::to_string(s.body.size());
      nghttp2_nv hdrs[] = {
          {(uint8_t*)":status", (uint8_t*)"200", 7, 3, NGHTTP2_NV_FLAG_NONE},
          {(uint8_t*)"content-length", (uint8_t*)len.data(), 14, len.size(), NGHTTP2_NV_FLAG_NONE},
      };
      nghttp2_data_provider prov{};
      prov.read_callback = &Conn::read_body;
      nghttp2_submit_response(session, id, hdrs, 2, &prov);
    }
  }

  // On WANT_WRITE or WANT_READ it waits at most 100 ms on the socket and retries. It gives up on
  // any other error, or once `stop` is set, so a stalled client cannot hold up the destructor's
  // join.
  bool write_all(const uint8_t* d, size_t n) {
    while (n > 0) {
      int w = SSL_write(ssl, d, static_cast<int>(n));
      if (w > 0) {
        d += w;
        n -= static_cast<size_t>(w);
        continue;
      }
      int err = SSL_get_error(ssl, w);
      if (err != SSL_ERROR_WANT_WRITE && err != SSL_ERROR_WANT_READ) return false;
      pollfd p{fd, static_cast<short>(err == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
      ::poll(&p, 1, 100);
      if (srv->stop) return false;
    }
    return true;
  }
  // Drains nghttp2's pending output; each chunk is written fully before the next mem_send call,
  // and 0 means nothing is left.
  bool flush() {
    for (;;) {
      const uint8_t* d = nullptr;
      ssize_t n = nghttp2_session_mem_send(session, &d);
      if (n < 0) return false;
      if (n == 0) return true;
      if (!write_all(d, static_cast<size_t>(n))) return false;
    }
  }
  // False when the peer is gone.
  bool read_some() {
    // Reads until TLS would block, feeding each chunk to nghttp2, which fires the callbacks above.
    // A clean close or any other error ends with false.
    uint8_t buf[16384];
    for (;;) {
      int r = SSL_read(ssl, buf, sizeof buf);
      if (r > 0) {
        if (nghttp2_session_mem_recv(session, buf, static_cast<size_t>(r)) < 0) return false;
        continue;
      }
      int err = SSL_get_error(ssl, r);
      return err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE;
    }
  }

  // Installs the callbacks with this Conn as user data. The callbacks object may be deleted once
  // the session exists.
  void run() {
    nghttp2_session_callbacks* cbs;
    nghttp2_session_callbacks_new(&cbs);
    nghttp2_session_callbacks_set_on_begin_headers_callback(cbs, &Conn::on_begin_headers);
    nghttp2_session_callbacks_set_on_header_callback(cbs, &Conn::on_header);
    nghttp2_session_callbacks_set_on_frame_recv_callback(cbs, &Conn::on_frame);
    nghttp2_session_callbacks_set_on_stream_close_callback(cbs, &Conn::on_close);
    nghttp2_session_server_new(&session, cbs, this);
    nghttp2_session_callbacks_del(cbs);
    // Allows 256 concurrent streams, so a client may open many at once and peak_streams can rise
    // that far.
    nghttp2_settings_entry iv{NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, 256};
    nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, &iv, 1);
    while (!srv->stop) {
      answer_due();
      if (!flush()) break;
      // The loop ends once the session wants neither to read nor to write.
      if (!nghttp2_session_want_read(session) && !nghttp2_session_want_write(session)) break;
      // The poll timeout reaches to the next due answer but is clamped to 0..100 ms, so `stop` is
      // checked often. Examples: next due in 30 ms gives 30, overdue gives 0, none waiting gives
      // 100.
      int timeout = 100;
      if (!due.empty())
        timeout = static_cast<int>(
            std::clamp<long>(std::chrono::duration_cast<std::chrono::milliseconds>(due.begin()->first - Clock::now()).count(),
                             0, 100));
      pollfd p{fd, POLLIN, 0};
      // Bytes that OpenSSL has already decrypted do not show on the socket, so pending data is
      // read without polling; a timeout loops back to answer whatever is due.
      if (SSL_pending(ssl) == 0 && ::poll(&p, 1, timeout) <= 0) continue;
      if (!read_some()) break;
    }
    nghttp2_session_del(session);
  }
};

}  // namespace

// The handshake runs on a blocking socket, which is then made non-blocking for the session loop.
// The descriptor itself is closed by the destructor, even when the handshake fails.
void H2Server::Impl::serve(int fd) {
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    Conn c{this, ssl, fd};
    c.run();
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}

// Blocks in accept until the destructor shuts the listening socket down; the failed accept then
// sees `stop`. Other failures are retried.
void H2Server::Impl::accept_loop() {
  while (!stop) {
    int c = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (stop) return;
      continue;
    }
    // Disables Nagle's algorithm so small HTTP/2 frames go out at once and answers keep close to
    // `delay`.
    int one = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    conns++;
    std::lock_guard lk(mu);
    open_fds.push_back(c);
    workers.emplace_back([this, c] { serve(c); });
  }
}

H2Server::H2Server(Handler handler, std::chrono::milliseconds delay) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->delay = delay;
  // A client that hangs up mid-answer must fail the server's write, not end the test process.
  ::signal(SIGPIPE, SIG_IGN);
  // Two P-256 keys: one for the authority and one for the server certificate.
  EVP_PKEY* ca_key = EVP_EC_gen("P-256");
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* ca = make_cert(ca_key, "Quor test authority", nullptr, nullptr, 1);
  X509* cert = make_cert(key, "127.0.0.1", ca, ca_key, 2);
  // The authority goes to ca.pem in the temporary folder, which ca_file reports to clients.
  impl_->ca_path = (impl_->dir.path() / "ca.pem").string();
  FILE* f = std::fopen(impl_->ca_path.c_str(), "w");
  PEM_write_X509(f, ca);
  std::fclose(f);

  impl_->ctx = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(impl_->ctx, cert);
  SSL_CTX_use_PrivateKey(impl_->ctx, key);
  SSL_CTX_set_alpn_select_cb(impl_->ctx, &select_h2, nullptr);
  // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take their own references, so the local
  // ones are released here.
  X509_free(cert);
  X509_free(ca);
  EVP_PKEY_free(key);
  EVP_PKEY_free(ca_key);

  // Room for every connection a test opens at once before the acceptor takes them.
  impl_->listen_fd = listen_on_loopback(impl_->port, 1024);
  // Started only once the socket listens, so base_url is usable as soon as the constructor
  // returns.
  impl_->acceptor = std::thread([this] { impl_->accept_loop(); });
}

// Shuts down in order: first the acceptor, so no new workers appear, then the connection sockets,
// so the workers leave their loops, then the joins.
H2Server::~H2Server() {
  impl_->stop = true;
  ::shutdown(impl_->listen_fd, SHUT_RDWR);
  impl_->acceptor.join();
  ::close(impl_->listen_fd);
  // Swapped out under the lock and joined outside it, so no lock is held while waiting for the
  // workers.
  std::vector<std::thread> workers;
  {
    std::lock_guard lk(impl_->mu);
    for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
    workers.swap(impl_->workers);
  }
  for (auto& t : workers) t.join();
  // Descriptors are closed only after every worker has been joined, since the workers use them
  // until then.
  for (int fd : impl_->open_fds) ::close(fd);
  SSL_CTX_free(impl_->ctx);
}

// The counters are read atomically, and while connections are open they may still change.
std::string H2Server::base_url() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }
std::string H2Server::ca_file() const { return impl_->ca_path; }
size_t H2Server::connections() const { return impl_->conns; }
size_t H2Server::requests() const { return impl_->reqs; }
size_t H2Server::peak_streams() const { return impl_->peak; }

}  // namespace quor::testkit
