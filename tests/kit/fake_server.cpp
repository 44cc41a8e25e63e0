#include "fake_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quor::testkit {

namespace {
// Case-insensitive equality for header names; strings of different lengths never match.
bool ieq(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Form-style decoding: '+' becomes a space and %XX becomes its byte. A '%' without two hex digits
// after it is kept literally, so "a%2" stays "a%2".
std::string url_decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

// Returns the first header whose name matches case-insensitively, in the order received; later
// duplicates are ignored.
std::optional<std::string> FakeRequest::header(const std::string& name) const {
  for (auto& [k, v] : headers)
    if (ieq(k, name)) return v;
  return std::nullopt;
}

// Scans '&'-separated pairs in order and returns the first whose decoded key equals `name`. A key
// without '=' yields an empty string, and an absent key yields nullopt. The `<=` bound lets the
// pair after the last '&' be read; an empty query still yields one empty pair.
std::optional<std::string> FakeRequest::param(const std::string& name) const {
  size_t i = 0;
  while (i <= query.size()) {
    size_t amp = query.find('&', i);
    if (amp == std::string::npos) amp = query.size();
    std::string pair = query.substr(i, amp - i);
    auto eq = pair.find('=');
    std::string k = url_decode(pair.substr(0, eq));
    if (k == name) return eq == std::string::npos ? std::string() : url_decode(pair.substr(eq + 1));
    i = amp + 1;
  }
  return std::nullopt;
}

FakeResponse FakeResponse::text(std::string body, int status) {
  FakeResponse r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = "text/plain; charset=utf-8";
  return r;
}
FakeResponse FakeResponse::json(std::string body, int status) {
  FakeResponse r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = "application/json";
  return r;
}
FakeResponse FakeResponse::bytes(std::string body) {
  FakeResponse r;
  r.body = std::move(body);
  return r;
}
FakeResponse FakeResponse::with_status(int status, std::string body) {
  FakeResponse r = text(std::move(body), status);
  return r;
}
// No body is set; only the Location header points the client on.
FakeResponse FakeResponse::redirect(const std::string& location, int status) {
  FakeResponse r;
  r.status = status;
  r.headers.emplace_back("Location", location);
  r.content_type = "text/plain";
  return r;
}
// Only the path is stored; `handle` opens the file when the response is served, so the file must
// exist by then.
FakeResponse FakeResponse::file(const std::string& path) {
  FakeResponse r;
  r.file_path = path;
  return r;
}
FakeResponse& FakeResponse::with_header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

struct FakeServer::Impl {
  httplib::Server svr;
  std::thread thread;

  // One registration: `handler` answers each time, unless `script` is set, in which case responses
  // are taken from the script in turn and `handler` is null.
  struct Route {
    std::string method;
    FakeHandler handler;
    std::shared_ptr<std::deque<FakeResponse>> script;
  };
  mutable std::mutex mu;
  // Keyed by path. Each vector holds registrations in the order they were made, which `pick`
  // relies on.
  std::map<std::string, std::vector<Route>> exact;
  std::map<std::string, std::vector<Route>> prefixes;
  FakeHandler fallback;
  std::vector<FakeRequest> log;
  // Distinct remote "addr:port" strings seen, so a reused keep-alive connection counts once.
  std::set<std::string> conns;

  // Kept separate from `mu`, so sleeping in `wait` never blocks route lookups or logging.
  std::mutex stop_mu;
  std::condition_variable stop_cv;
  bool stopping = false;

  // Sleeps up to `d`; false when the server is stopping.
  bool wait(std::chrono::milliseconds d) {
    // Returns true when the full time passed; the predicate makes a stop already in progress end
    // the wait at once.
    std::unique_lock lk(stop_mu);
    return !stop_cv.wait_for(lk, d, [&] { return stopping; });
  }

  static const Route* pick(const std::vector<Route>& rs, const std::string& method) {
    // Later registrations win; a method-specific route beats an any-method one.
    for (auto it = rs.rbegin(); it != rs.rend(); ++it)
      if (it->method == method) return &*it;
    for (auto it = rs.rbegin(); it != rs.rend(); ++it)
      if (it->method.empty()) return &*it;
    return nullptr;
  }

  FakeResponse answer(const FakeRequest& req) {
    // The route is copied out so its handler runs after `mu` is released.
    Route route;
    bool found = false;
    {
      std::lock_guard lk(mu);
      if (auto it = exact.find(req.path); it != exact.end()) {
        if (auto* r = pick(it->second, req.method)) route = *r, found = true;
      }
      if (!found) {
        size_t best = 0;
        for (auto& [prefix, rs] : prefixes) {
          // Prefixes are visited in sorted order, and `>=` lets a longer match replace a shorter
          // one, so the longest matching prefix with a usable route wins. For "/api/v1/x",
          // "/api/v1" beats "/api".
          if (req.path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= best) {
            if (auto* r = pick(rs, req.method)) route = *r, found = true, best = prefix.size();
          }
        }
      }
      if (found && route.script) {
        // A script hands out its entries in order and keeps the last one, which repeats for every
        // later request. Popping happens under `mu`, so concurrent requests take entries in turn.
        FakeResponse r = route.script->front();
        if (route.script->size() > 1) route.script->pop_front();
        return r;
      }
    }
    if (found) return route.handler(req);
    // With no route, the fallback handler answers if one is set; otherwise the answer is a plain
    // 404.
    if (fallback) return fallback(req);
    return FakeResponse::text("not found", 404);
  }

  void handle(const httplib::Request& hr, httplib::Response& res) {
    FakeRequest req;
    req.method = hr.method;
    req.path = hr.path;
    req.target = hr.target;
    auto q = hr.target.find('?');
    req.query = q == std::string::npos ? "" : hr.target.substr(q + 1);
    for (auto& [k, v] : hr.headers)
      if (k != "REMOTE_ADDR" && k != "REMOTE_PORT" && k != "LOCAL_ADDR" && k != "LOCAL_PORT") req.headers.emplace_back(k, v);
    req.body = hr.body;
    // The remote address and port identify the TCP connection, which feeds `connections()`.
    req.remote = hr.remote_addr + ":" + std::to_string(hr.remote_port);
    {
      std::lock_guard lk(mu);
      // The request is logged before the response is computed or delayed, so it is visible even
      // when the answer never completes.
      log.push_back(req);
      conns.insert(req.remote);
    }

    FakeResponse r = answer(req);
    // A delay cut short by stop answers 503 instead of the scripted response.
    if (r.delay.count() > 0 && !wait(r.delay)) {
      res.status = 503;
      return;
    }
    res.status = r.status;
    for (auto& [k, v] : r.headers) res.set_header(k, v);

    if (!r.file_path.empty()) {
      // The file is opened at send time, and its size is found by seeking to the end. The provider
      // then reads at most 1 MiB per call, at whatever offset the library asks for.
      auto in = std::make_shared<std::ifstream>(r.file_path, std::ios::binary);
      in->seekg(0, std::ios::end);
      size_t size = static_cast<size_t>(in->tellg());
      res.set_content_provider(size, r.content_type,
                               [in, buf = std::make_shared<std::vector<char>>(1 << 20)](size_t offset, size_t length,
                                                                                        httplib::DataSink& sink) {
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buf->data(), static_cast<std::streamsize>(std::min(length, buf->size())));
                                 auto got = static_cast<size_t>(in->gcount());
                                 // Returning false when nothing was read ends the transfer, for
                                 // example if the file shrank after its size was taken.
                                 return got > 0 && sink.write(buf->data(), got);
                               });
      return;
    }

    if (r.stall_after || r.truncate_after) {
      auto body = std::make_shared<std::string>(std::move(r.body));
      // The announced length is the whole body, but only the first `cut` bytes are ever sent. With
      // truncate_after 10 on a 100-byte body, the client gets 10 of 100 promised bytes and then
      // loses the connection. When set, stall_after takes precedence and first waits `stall_for`
      // (or until stop).
      size_t cut = r.stall_after ? std::min(*r.stall_after, body->size()) : std::min(*r.truncate_after, body->size());
      bool stall = r.stall_after.has_value();
      auto stall_for = r.stall_for;
      res.set_content_provider(body->size(), r.content_type,
                               [this, body, cut, stall, stall_for](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Sends everything up to `cut` in one write, whatever `offset`
                                 // the library passes.
                                 if (offset < cut) return sink.write(body->data() + offset, cut - offset);
                                 if (stall) wait(stall_for);
                                 return false;  // drops the connection mid-body
                               });
      return;
    }

    if (r.chunked) {
      auto body = std::make_shared<std::string>(std::move(r.body));
      res.set_chunked_content_provider(r.content_type, [body](size_t offset, httplib::DataSink& sink) {
        if (offset < body->size()) {
          // Streams the body in chunks of at most 4096 bytes, then marks the end.
          size_t n = std::min<size_t>(4096, body->size() - offset);
          return sink.write(body->data() + offset, n);
        }
        sink.done();
        return true;
      });
      return;
    }
    res.set_content(r.body, r.content_type.c_str());
  }
};

namespace {
// Finds this process's IPv4 sockets bound to `port` that have a peer, meaning accepted connections
// rather than the listener, and shuts them down both ways. Descriptors that are not sockets fail
// getsockname and are skipped.
void shutdown_accepted(int port) {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET) continue;
    if (ntohs(local.sin_port) != port) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;  // the listener
    ::shutdown(fd, SHUT_RDWR);
  }
}
}  // namespace

FakeServer::FakeServer() : impl_(std::make_unique<Impl>()) {
  auto& svr = impl_->svr;
  // Sets the worker pool to 32 threads for handling requests.
  svr.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // A very high keep-alive count lets a client stay on one connection for the whole test.
  svr.set_keep_alive_max_count(1000000);
  // Idle connections stay open as long as a client keeps them: a test that counts connections
  // must not see a reconnect because a loaded machine left one idle for a few seconds.
  svr.set_keep_alive_timeout(30);
  svr.set_tcp_nodelay(true);
  svr.set_read_timeout(30);
  svr.set_write_timeout(30);
  svr.set_payload_max_length(1ull << 30);
  auto h = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
  // One catch-all regex route per method sends every path to `handle`; routing is done by this
  // class, not by the library.
  const std::string any = "(.*)";
  svr.Get(any, h);
  svr.Post(any, h);
  svr.Put(any, h);
  svr.Patch(any, h);
  svr.Delete(any, h);
  svr.Options(any, h);
  int listen_fd = -1;
  // Sets SO_REUSEADDR on the socket the library hands to this callback and records it, so it can
  // be listened on again below with a larger backlog.
  svr.set_socket_options([&listen_fd](int sock) {
    int one = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    listen_fd = sock;
  });
  port_ = svr.bind_to_any_port("127.0.0.1");
  // A non-positive port means the bind failed.
  if (port_ <= 0) throw std::runtime_error("fake server: cannot bind 127.0.0.1");
  // The library listens with a backlog of 5: a burst of parallel connects would lose SYNs
  // and wait a second for the retry. Listening again only raises the backlog.
  if (listen_fd >= 0) ::listen(listen_fd, 1024);
  impl_->thread = std::thread([this] { impl_->svr.listen_after_bind(); });
  // Waits up to about one second (500 × 2 ms) for the listener thread to be running, so a test can
  // connect right after construction.
  for (int i = 0; i < 500 && !impl_->svr.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FakeServer::~FakeServer() { stop(); }

// Sets `stopping` first so every delay or stall in `wait` returns at once. It then stops the
// library and drops accepted connections before joining the listener thread.
void FakeServer::stop() {
  if (!impl_) return;
  {
    std::lock_guard lk(impl_->stop_mu);
    impl_->stopping = true;
  }
  impl_->stop_cv.notify_all();
  impl_->svr.stop();
  // The server's workers wait out the keep-alive time of idle connections before they end;
  // shutting our side of those connections down lets them go at once.
  shutdown_accepted(port_);
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string FakeServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeServer::route(const std::string& path, FakeResponse resp, const std::string& method) {
  // Each request gets a copy of the same fixed response.
  route(path, FakeHandler([resp](const FakeRequest&) { return resp; }), method);
}
void FakeServer::route(const std::string& path, FakeHandler h, const std::string& method) {
  std::lock_guard lk(impl_->mu);
  // Later registrations on the same path are appended and win in `pick`, so a test can override a
  // route without removing it.
  impl_->exact[path].push_back({method, std::move(h), nullptr});
}
void FakeServer::route_prefix(const std::string& prefix, FakeHandler h, const std::string& method) {
  std::lock_guard lk(impl_->mu);
  impl_->prefixes[prefix].push_back({method, std::move(h), nullptr});
}
void FakeServer::script(const std::string& path, std::vector<FakeResponse> seq, const std::string& method) {
  // An empty script would leave `answer` no entry to return, so it is refused.
  if (seq.empty()) throw std::invalid_argument("fake server: empty script");
  std::lock_guard lk(impl_->mu);
  impl_->exact[path].push_back({method, nullptr, std::make_shared<std::deque<FakeResponse>>(seq.begin(), seq.end())});
}
void FakeServer::fallback(FakeHandler h) {
  std::lock_guard lk(impl_->mu);
  impl_->fallback = std::move(h);
}

std::vector<FakeRequest> FakeServer::requests() const {
  std::lock_guard lk(impl_->mu);
  return impl_->log;
}
std::vector<FakeRequest> FakeServer::requests_to(const std::string& path) const {
  std::lock_guard lk(impl_->mu);
  std::vector<FakeRequest> out;
  // Compares the logged `path` exactly; no prefix matching.
  for (auto& r : impl_->log)
    if (r.path == path) out.push_back(r);
  return out;
}
size_t FakeServer::request_count() const {
  std::lock_guard lk(impl_->mu);
  return impl_->log.size();
}
void FakeServer::clear_log() {
  std::lock_guard lk(impl_->mu);
  impl_->log.clear();
  // Also forgets the connections seen, so `connections()` counts only from this point.
  impl_->conns.clear();
}
size_t FakeServer::connections() const {
  std::lock_guard lk(impl_->mu);
  return impl_->conns.size();
}

// ---- raw faults -------------------------------------------------------------------------

namespace {
// Binds an IPv4 loopback socket with port 0 so the system picks a free port, then reads that port
// back into `port` through getsockname. On failure it closes the socket and throws.
int listen_loopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen on 127.0.0.1 failed");
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}
}  // namespace

RawFaultServer::RawFaultServer(Mode mode) : mode_(mode) {
  listen_fd_ = listen_loopback(port_);
  thread_ = std::thread([this] { loop(); });
}

RawFaultServer::~RawFaultServer() {
  // Stops the accept loop, which notices within one 50 ms poll or after the connection in hand.
  // Only then does it close the listener and every connection Silent mode kept.
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
  std::lock_guard lk(mu_);
  for (int fd : open_fds_) ::close(fd);
}

std::string RawFaultServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Connections are handled one at a time on this thread. In CloseAfterRequest mode, a client that
// sends nothing holds up the next accept for up to 2 s.
void RawFaultServer::loop() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int c = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    ++accepted_;
    switch (mode_) {
      case Mode::Reset: {
        linger l{1, 0};  // close with RST instead of FIN
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(c);
        break;
      }
      case Mode::CloseAfterRequest: {
        char buf[4096];
        pollfd q{c, POLLIN, 0};
        // Reads at most one buffer of the request, if it arrives within 2 s, then closes with FIN
        // and no reply.
        if (::poll(&q, 1, 2000) > 0) (void)::recv(c, buf, sizeof buf, 0);
        ::close(c);
        break;
      }
      case Mode::Silent: {
        std::lock_guard lk(mu_);
        // Kept open without reading or writing, so the client waits until its own timeout or the
        // destructor.
        open_fds_.push_back(c);
        break;
      }
    }
  }
}

// Returns a port the system just assigned on loopback, with its listener already closed.
int closed_port() {
  int port = 0;
  int fd = listen_loopback(port);
  ::close(fd);  // nothing listens there any more: connects are refused
  return port;
}

}  // namespace quor::testkit
