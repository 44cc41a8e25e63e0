#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// A loopback HTTPS server that speaks only HTTP/2 (chosen by ALPN), with a certificate from
// its own throw-away authority, for tests and benchmarks of multiplexed downloads:
//
//   H2Server srv([](const std::string& path) { return std::string("body of ") + path; }, 25ms);
//   quor::util::set_ca_file(srv.ca_file());
//   ... srv.url("/x") ... srv.connections() ... srv.peak_streams() ...
//
// Every GET is answered 200 with the handler's body after `delay`; answers of one connection
// are held and sent concurrently, so the streams a client keeps open at once show.
namespace quor::testkit {

class H2Server {
 public:
  using Handler = std::function<std::string(const std::string& path)>;
  H2Server(Handler handler, std::chrono::milliseconds delay);
  ~H2Server();
  H2Server(const H2Server&) = delete;
  H2Server& operator=(const H2Server&) = delete;

  // "https://127.0.0.1:PORT" (no trailing slash).
  std::string base_url() const;
  std::string url(const std::string& path) const { return base_url() + path; }
  // PEM file of the authority that signed the server's certificate.
  std::string ca_file() const;

  size_t connections() const;
  size_t requests() const;
  // Most requests one connection had waiting for their answers at the same time.
  size_t peak_streams() const;

  struct Impl;  // public for the connection code beside it

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quor::testkit
