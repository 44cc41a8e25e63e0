// The bridge program itself (`quorctl serve`) against raw sockets, as a page of another site, a
// client with the token and a flood of connections meet it: what a request costs it before and
// after its gate, whether slow clients hold anyone else up, and what it does past its limit of
// open files.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kit/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A `quorctl serve` of its own, with its data folder in a fresh home, a page folder of one file
// (unless `own_page` is false: then the program finds its page itself) and, when given, a limit
// on its open files; ended with the object.
class Served {
 public:
  explicit Served(std::optional<rlim_t> open_files = std::nullopt, bool own_page = true) {
    quor::testkit::spit(page_.path() / "index.html", "<!doctype html>");
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const std::string exe = std::string(QUOR_BUILD_DIR) + "/quorctl", root = page_.path().string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::setenv("HOME", home_.path().c_str(), 1);
      if (open_files) {
        const rlimit limit{*open_files, *open_files};
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (own_page)
        ::execl(exe.c_str(), exe.c_str(), "serve", "--root", root.c_str(), static_cast<char*>(nullptr));
      else
        ::execl(exe.c_str(), exe.c_str(), "serve", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // "http://127.0.0.1:PORT/?token=TOKEN"
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 30'000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const auto colon = line.rfind(':'), slash = line.find('/', colon + 1), eq = line.rfind('=');
    if (colon == std::string::npos || slash == std::string::npos || eq == std::string::npos)
      throw std::runtime_error("quorctl serve did not start: \"" + line + "\"");
    port_ = std::stoi(line.substr(colon + 1, slash - colon - 1));
    token_ = line.substr(eq + 1);
  }
  ~Served() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& token() const { return token_; }

  // A command's request head: its own Host and token unless `fields` (whole lines) say
  // otherwise in their place.
  std::string invoke_head(const std::string& command, uint64_t length, const std::string& fields = "") const {
    const std::string own = fields.empty() ? "Host: " + host() + "\r\nX-Quor-Token: " + token_ + "\r\n" : fields;
    return "POST /__quor/invoke/" + command + " HTTP/1.1\r\n" + own + "Content-Length: " + std::to_string(length) +
           "\r\n\r\n";
  }

  // The program's peak resident size so far, in KiB.
  long peak_kb() const { return status_field("VmHWM:"); }
  // How many files the program holds open.
  long open_files() const {
    long n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/fd")) ++n;
    return n;
  }
  // The processor time the program has used so far (its threads' user and system time).
  double cpu_seconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i) rest >> field;  // state .. cmajflt
    long user = 0, system = 0;
    rest >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }

 private:
  long status_field(const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string word;
    long kb = 0;
    while (in >> word)
      if (word == key && in >> kb) return kb;
    throw std::runtime_error("no " + key + " for the bridge");
  }

  quor::testkit::TempDir home_, page_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string token_;
};

// A raw client connection; every wait has a deadline.
class Conn {
 public:
  explicit Conn(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("cannot connect to the bridge");
  }
  ~Conn() { ::close(fd_); }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;

  // False once the server no longer takes bytes.
  bool send(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }

  // One answer (its head and, by its Content-Length, its body), or what came of it before the
  // connection closed or `wait` ran out.
  std::string answer(milliseconds wait = milliseconds(10'000)) {
    const auto until = Clock::now() + wait;
    size_t head_end = std::string::npos;
    while ((head_end = in_.find("\r\n\r\n")) == std::string::npos)
      if (!read_more(until)) return take(in_.size());
    const auto at = in_.find("Content-Length: ");
    const size_t length = at < head_end ? std::stoul(in_.substr(at + 16)) : 0;
    while (in_.size() < head_end + 4 + length)
      if (!read_more(until)) return take(in_.size());
    return take(head_end + 4 + length);
  }

 private:
  bool read_more(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) != 1) return false;
    char buf[65536];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    in_.append(buf, static_cast<size_t>(n));
    return true;
  }
  std::string take(size_t n) {
    std::string out = in_.substr(0, n);
    in_.erase(0, n);
    return out;
  }

  int fd_;
  std::string in_;
};

// A command asked with the token; its answer and how long it took.
std::pair<std::string, milliseconds> timed_invoke(const Served& s, const std::string& command, const std::string& args) {
  const auto start = Clock::now();
  Conn c(s.port());
  c.send(s.invoke_head(command, args.size()) + args);
  std::string got = c.answer();
  return {std::move(got), std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
}

constexpr uint64_t kGiB = uint64_t{1} << 30;

// Without a page folder given the program serves the launcher page: the one it embeds or, in a
// build that embeds none, the checkout's own, named beside the program.
TEST(Serve, ServesTheLauncherPageWithoutAFolderGiven) {
  Served s(std::nullopt, false);
  Conn c(s.port());
  c.send("GET /?token=" + s.token() + " HTTP/1.1\r\nHost: " + s.host() + "\r\n\r\n");
  const std::string got = c.answer();
  EXPECT_TRUE(got.starts_with("HTTP/1.1 200 ")) << got.substr(0, 300);
  EXPECT_NE(got.find("<div id=\"app\">"), std::string::npos) << "no launcher page in: " << got.substr(0, 600);
}

// Any page the user visits may send requests to a loopback port: those refused at the gate must
// cost the bridge nothing, however large a body they announce and however many come at once,
// and a body let in takes room only as its bytes come.
TEST(Serve, SpendsNothingOnABodyBeforeItsGateAndGrowsItsRoomAsItComes) {
  Served s;
  ASSERT_TRUE(timed_invoke(s, "list_profiles", "{}").first.ends_with(R"({"ok":[]})"));
  const long before = s.peak_kb();
  struct Case {
    const char* what;
    std::string fields;
    std::string status;
  } cases[] = {
      {"a foreign host", "Host: evil.example:" + std::to_string(s.port()) + "\r\n", "400"},
      {"no token", "Host: " + s.host() + "\r\n", "403"},
      {"a foreign origin", "Host: " + s.host() + "\r\nX-Quor-Token: " + s.token() + "\r\nOrigin: http://evil.example\r\n",
       "403"},
  };
  std::vector<std::unique_ptr<Conn>> refused;
  for (const auto& c : cases) {
    refused.push_back(std::make_unique<Conn>(s.port()));
    refused.back()->send(s.invoke_head("list_profiles", kGiB, c.fields) + std::string(64 << 10, ' '));
  }
  // One with the token, which announces as much but sends little and then waits.
  Conn let_in(s.port());
  let_in.send(s.invoke_head("list_profiles", kGiB) + "{" + std::string(1 << 20, ' '));
  for (size_t i = 0; i < refused.size(); ++i) {
    const std::string got = refused[i]->answer();
    EXPECT_TRUE(got.starts_with("HTTP/1.1 " + cases[i].status + " ")) << cases[i].what << ": " << got.substr(0, 200);
  }
  const auto [answer, took] = timed_invoke(s, "list_profiles", "{}");
  EXPECT_TRUE(answer.ends_with(R"({"ok":[]})")) << answer.substr(0, 200);
  EXPECT_LT(took, milliseconds(2'000)) << "list_profiles waited beside the large requests";
  std::this_thread::sleep_for(milliseconds(200));  // the bridge has read what was let in
  EXPECT_LT(s.peak_kb() - before, 64 * 1024) << "KiB more at the bridge's peak for requests announcing 1 GiB each";
}

// A client that asks before sending its body is told to go on only once the head has passed the
// gate; a request naming two hosts is refused, whichever of them is the bridge's.
TEST(Serve, AsksForTheBodyOnlyPastTheGate) {
  Served s;
  const std::string own = "Host: " + s.host() + "\r\nX-Quor-Token: " + s.token() + "\r\n";
  const std::string expect = "Expect: 100-continue\r\n";
  struct Case {
    const char* what;
    std::string fields;
    std::string first;
  } cases[] = {
      {"a foreign host", "Host: evil.example:" + std::to_string(s.port()) + "\r\n" + expect, "HTTP/1.1 400 "},
      {"no token", "Host: " + s.host() + "\r\n" + expect, "HTTP/1.1 403 "},
      {"two hosts, the bridge's first", own + "Host: evil.example\r\n", "HTTP/1.1 400 "},
      {"two hosts, the bridge's last", "Host: evil.example\r\n" + own, "HTTP/1.1 400 "},
      {"the token", own + expect, "HTTP/1.1 100 Continue\r\n\r\n"},
  };
  for (const auto& c : cases) {
    Conn conn(s.port());
    conn.send(s.invoke_head("list_profiles", 2, c.fields));
    const std::string got = conn.answer();
    EXPECT_TRUE(got.starts_with(c.first)) << c.what << ": " << got.substr(0, 200);
  }
  Conn asking(s.port());
  asking.send(s.invoke_head("list_profiles", 2, own + expect));
  ASSERT_EQ(asking.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
  asking.send("{}");
  EXPECT_TRUE(asking.answer().ends_with(R"({"ok":[]})"));
}

// Five clients with the token trickle their bodies a byte at a time: a cheap command asked
// meanwhile is answered at once, as if they were not there.
TEST(Serve, SlowBodiesHoldNoOneUp) {
  Served s;
  std::vector<std::unique_ptr<Conn>> slow;
  for (int i = 0; i < 5; ++i) {
    slow.push_back(std::make_unique<Conn>(s.port()));
    slow.back()->send(s.invoke_head("list_profiles", 64) + "{");
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (int i = 0; i < 40 && !done; ++i) {
      std::this_thread::sleep_for(milliseconds(250));
      for (auto& c : slow) c->send(" ");
    }
  });
  std::this_thread::sleep_for(milliseconds(500));
  const auto [answer, took] = timed_invoke(s, "list_profiles", "{}");
  done = true;
  trickle.join();
  EXPECT_TRUE(answer.ends_with(R"({"ok":[]})")) << "after " << took.count() << " ms: " << answer.substr(0, 200);
  EXPECT_LT(took, milliseconds(2'000)) << "list_profiles waited behind five slow bodies";
}

// Past its limit of open files the bridge must not spin on the connections it cannot take: it
// lets idle ones go, waits, and serves again once files are free.
TEST(Serve, WaitsPastItsLimitOfOpenFiles) {
  constexpr rlim_t kLimit = 64;
  Served s(kLimit);
  ASSERT_LT(s.open_files(), static_cast<long>(kLimit) - 16) << "the bridge holds that many files at rest";
  std::vector<std::unique_ptr<Conn>> flood;
  for (int i = 0; i < 300; ++i) flood.push_back(std::make_unique<Conn>(s.port()));
  std::this_thread::sleep_for(milliseconds(300));
  const double cpu_before = s.cpu_seconds();
  std::this_thread::sleep_for(milliseconds(2'000));
  const double spent = s.cpu_seconds() - cpu_before;
  EXPECT_LT(spent, 0.5) << "seconds of processor time in 2 s with 300 connections past a limit of " << kLimit << " open files";
  flood.clear();
  const auto [answer, took] = timed_invoke(s, "list_profiles", "{}");
  EXPECT_TRUE(answer.ends_with(R"({"ok":[]})")) << "after " << took.count() << " ms: " << answer.substr(0, 200);
}

// Strangers crowd the bridge past its limit of open files, each with a head it trickles a byte
// at a time, never so slowly that the wait between bytes runs out: a client with the token is
// still let in at once, and its command answered, while they go on.
TEST(Serve, ServesATokenHolderWhileHeadsTricklePastItsLimitOfOpenFiles) {
  constexpr rlim_t kLimit = 64;
  Served s(kLimit);
  std::vector<std::unique_ptr<Conn>> strangers;
  for (int i = 0; i < 150; ++i) {
    strangers.push_back(std::make_unique<Conn>(s.port()));
    strangers.back()->send("GET / HTTP/1.1\r\nX");
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (int i = 0; i < 40 && !done; ++i) {
      std::this_thread::sleep_for(milliseconds(250));
      for (auto& c : strangers) c->send("x");  // one let go no longer takes bytes; that is all
    }
  });
  for (int ask = 0; ask < 2; ++ask) {
    std::this_thread::sleep_for(milliseconds(1'000));
    const auto start = Clock::now();
    Conn c(s.port());
    c.send(s.invoke_head("list_profiles", 2) + "{}");
    const std::string answer = c.answer(milliseconds(5'000));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_TRUE(answer.ends_with(R"({"ok":[]})"))
        << "ask " << ask << ", after " << took.count() << " ms: " << answer.substr(0, 200);
    EXPECT_LT(took, milliseconds(3'000)) << "ask " << ask << ": list_profiles waited behind the strangers";
  }
  done = true;
  trickle.join();
}

}  // namespace
