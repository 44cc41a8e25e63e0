// Rich presence against a fake Discord client on a Unix socket in a temporary runtime folder.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "../kit/quorctl.h"
#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "../launch/fixture.h"
#include "base/runtime.h"
#include "discord/ipc.h"
#include "discord/presence.h"
#include "platform/local_ipc.h"
#include "platform/process.h"

namespace discord = quor::discord;
namespace app = quor::app;
namespace base = quor::base;
using quor::Json;
namespace fs = std::filesystem;

namespace {

// One frame as the fake client read it: the number of the connection it came on, the header
// opcode, the raw bytes with the 8-byte header, and the body parsed as JSON.
struct Received {
  int connection;
  uint32_t opcode;
  std::string raw;  // the whole frame as it arrived
  Json payload;
};

// Listens on a socket path like the desktop client. `answer` decides the handshake reply:
// "ready" (READY at once), "late" (READY after 600 ms) or "silent" (never).
class FakeDiscord {
 public:
  // Creates the parent folder, then binds and listens before the accept thread starts, so a client
  // can connect as soon as the constructor returns. A failed bind or listen throws.
  FakeDiscord(const fs::path& path, std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    fs::create_directories(path.parent_path());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0)
      throw std::runtime_error("bind " + path.string());
    accept_thread_ = std::thread([this] { accept_loop(); });
  }
  // Stops by flag rather than by closing sockets. The accept loop and each reader poll in 50 ms
  // steps and check stop_, so the joins finish soon after the flag is set.
  ~FakeDiscord() {
    stop_ = true;
    accept_thread_.join();
    for (auto& t : conns_) t.join();
    ::close(fd_);
  }
  // Returns a copy taken under the lock, so callers can read it while connection threads keep
  // appending.
  std::vector<Received> frames() {
    std::lock_guard lk(mu_);
    return frames_;
  }
  // The frames once `n` have arrived, or after a short while when they do not (the
  // client's threads are done when this is asked; only the socket may still hold bytes).
  std::vector<Received> frames(size_t n) {
    // Polls up to 50 times at 20 ms (about one second) for n frames, then always waits 50 ms more.
    // That way a frame beyond n still shows up in the count the caller checks.
    for (int i = 0; i < 50 && frames().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return frames();
  }
  // Counts accepted connections, including those that never sent a frame.
  int connections() const { return next_conn_.load(); }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms poll keeps accept from blocking, so the loop gets back to its stop_ check.
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      // Connections are numbered from 0 in accept order, and Received::connection carries this
      // number. Only this thread appends to conns_ until the destructor joins it.
      int n = next_conn_++;
      conns_.emplace_back([this, c, n] { serve(c, n); });
    }
  }
  // Reads exactly n bytes and returns false when the peer closes, recv fails or stop_ is set.
  // stop_ is checked before each poll, so a quiet socket cannot keep the thread past shutdown.
  bool read_exact(int c, char* buf, size_t n) {
    while (n > 0) {
      pollfd p{c, POLLIN, 0};
      if (stop_) return false;
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t got = ::recv(c, buf, n, 0);
      if (got <= 0) return false;
      buf += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  }
  void serve(int c, int n) {
    for (;;) {
      char head[8];
      // Frame layout: a 4-byte opcode, then a 4-byte body length, both copied in host byte order,
      // followed by the JSON body.
      if (!read_exact(c, head, 8)) break;
      uint32_t op, len;
      std::memcpy(&op, head, 4);
      std::memcpy(&len, head + 4, 4);
      std::string body(len, '\0');
      if (!read_exact(c, body.data(), len)) break;
      {
        std::lock_guard lk(mu_);
        // Each frame is recorded before any reply, so the handshake shows up even when the answer
        // is late or never comes.
        frames_.push_back({n, op, std::string(head, 8) + body, Json::parse(body)});
      }
      // Only opcode 0, the handshake, gets a reply: a READY dispatch sent with opcode 1. Later
      // commands are recorded without an answer.
      if (op == 0 && answer_ != "silent") {
        if (answer_ == "late") std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::string ready = discord::encode_frame(1, Json{{"cmd", "DISPATCH"}, {"evt", "READY"}, {"data", {{"v", 1}}}});
        ::send(c, ready.data(), ready.size(), MSG_NOSIGNAL);
      }
    }
    ::close(c);
  }

  // Expected to be "ready", "late" or "silent"; any other text behaves like "ready".
  std::string answer_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> next_conn_{0};
  std::thread accept_thread_;
  // Reader threads, one per connection. Only the accept thread appends, and the destructor joins
  // them after joining that thread.
  std::vector<std::thread> conns_;
  // Guards frames_ only.
  std::mutex mu_;
  std::vector<Received> frames_;
};

// A socket file whose listener has gone: what a crashed client leaves behind.
void stale_socket(const fs::path& path) {
  // Binding creates the socket file. Closing it without listen leaves the file with nothing
  // accepting on it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_TRUE(fs::exists(path));
}

struct Presence : ::testing::Test {
  quor::testkit::TempDir runtime;
  quor::testkit::TempDir tmp;
  // The endpoint list is built from XDG_RUNTIME_DIR and TMPDIR (see the endpoint order test), so
  // both point at temporary folders here.
  quor::testkit::ScopedEnv xdg{"XDG_RUNTIME_DIR", runtime.path().string()};
  quor::testkit::ScopedEnv tmpdir{"TMPDIR", tmp.path().string()};
  app::AppConfig cfg = app::default_config();
  app::Profile profile = app::default_profile();

  void SetUp() override {
    // Only the temporary folders: a client running on this machine stays out of the test.
    auto& t = discord::presence_transport_for_tests();
    // Endpoints whose path starts with /tmp/discord are dropped from the list the presence code
    // tries.
    t.endpoints.clear();
    for (auto& e : quor::platform::discord_ipc_endpoints())
      if (e.rfind("/tmp/discord", 0) != 0) t.endpoints.push_back(e);
    // The wait for READY defaults to 2 s here, and single tests shorten or lengthen it.
    t.answer_timeout = std::chrono::seconds(2);
    cfg.discord_rpc = true;
    // The id is set with spaces around it, and the handshake checked below shows it trimmed to
    // 1234567890.
    cfg.discord_app_id = " 1234567890 ";
    profile.name = "Survival";
    profile.loader = app::Loader::NeoForge;
    profile.minecraft_version = "1.21.1";
  }
  fs::path socket(int slot) const { return runtime.path() / ("discord-ipc-" + std::to_string(slot)); }
  // Waits until the background activity is idle, so whatever on_game_started or on_last_game_ended
  // sent is on the socket when this returns.
  void settle() { base::activity().wait_idle(); }
};

}  // namespace

TEST(DiscordFrames, BytesOfHandshakeAndCommands) {
  std::string f = discord::encode_frame(0, Json{{"v", 1}, {"client_id", "42"}});
  const std::string body = R"({"v":1,"client_id":"42"})";
  // After the 4-byte opcode comes the length as little-endian 32 bits. The 24-byte body fits in
  // the low byte, followed by three zero bytes.
  EXPECT_EQ(f, std::string("\0\0\0\0", 4) + std::string(1, static_cast<char>(body.size())) + std::string(3, '\0') + body);
  // An empty object dumps to {}, so the length field is 2.
  EXPECT_EQ(discord::encode_frame(1, Json::object()).substr(0, 8), std::string("\x01\0\0\0\x02\0\0\0", 8));
  // A null activity clears the presence; pid and nonce pass through unchanged.
  EXPECT_EQ(discord::activity_command(nullptr, 77, "n-1"),
            Json::parse(R"({"cmd":"SET_ACTIVITY","args":{"pid":77,"activity":null},"nonce":"n-1"})"));
}

TEST(DiscordRequest, StateImageAndStartRules) {
  app::AppConfig cfg = app::default_config();
  app::Profile p = app::default_profile();
  p.name = "Survival";
  p.loader = app::Loader::NeoForge;
  p.minecraft_version = "1.21.1";
  struct Case {
    const char* what;
    bool show_ip;
    std::string address;
    std::string accent;
    int64_t start;
    Json want;
  };
  // The state is the server address when it is shown and set, and otherwise the loader and
  // version. Only the exact text #1bd96a picks logo, so the uppercase form and an empty accent
  // give logo_blue. A negative start leaves out timestamps.
  const Case cases[] = {
      {"show the address", true, "play.example.net", "#1bd96a", 1700000000,
       Json::parse(R"({"state":"play.example.net","details":"Survival","timestamps":{"start":1700000000},
                       "assets":{"large_image":"logo","large_text":"QuorLauncher"}})")},
      {"no address: loader and version", true, "", "#1BD96A", 5,
       Json::parse(R"({"state":"NeoForge 1.21.1","details":"Survival","timestamps":{"start":5},
                       "assets":{"large_image":"logo_blue","large_text":"QuorLauncher"}})")},
      {"address hidden; start before 1970", false, "play.example.net", "", -3,
       Json::parse(R"({"state":"NeoForge 1.21.1","details":"Survival",
                       "assets":{"large_image":"logo_blue","large_text":"QuorLauncher"}})")},
  };
  for (const auto& c : cases) {
    cfg.discord_show_ip = c.show_ip;
    cfg.accent = c.accent;
    p.server_address = c.address;
    EXPECT_EQ(discord::activity_json(discord::presence_request(p, cfg, c.start)), c.want) << c.what;
  }
  // presence_wanted needs both discord_rpc switched on and an app id that is not blank.
  cfg.discord_app_id = "   ";
  EXPECT_FALSE(discord::presence_wanted(cfg));
  cfg.discord_app_id = "1";
  cfg.discord_rpc = false;
  EXPECT_FALSE(discord::presence_wanted(cfg));
  for (auto [l, label] : {std::pair{app::Loader::Vanilla, "Vanilla"},
                          {app::Loader::Fabric, "Fabric"},
                          {app::Loader::Forge, "Forge"},
                          {app::Loader::Quilt, "Quilt"}})
    EXPECT_STREQ(discord::loader_label(l), label);
}

TEST_F(Presence, EndpointsInSlotOrderAcrossTheKnownFolders) {
  auto e = quor::platform::discord_ipc_endpoints();
  const std::string r = runtime.path().string(), t = tmp.path().string();
  // 90 endpoints: ten slots, each tried in three subfolder forms under three base folders, taken
  // slot by slot.
  ASSERT_EQ(e.size(), 90u);
  EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 10),
            (std::vector<std::string>{r + "/discord-ipc-0", r + "/app/com.discordapp.Discord/discord-ipc-0",
                                      r + "/snap.discord/discord-ipc-0", t + "/discord-ipc-0",
                                      t + "/app/com.discordapp.Discord/discord-ipc-0", t + "/snap.discord/discord-ipc-0",
                                      "/tmp/discord-ipc-0", "/tmp/app/com.discordapp.Discord/discord-ipc-0",
                                      "/tmp/snap.discord/discord-ipc-0", r + "/discord-ipc-1"}));
}

TEST_F(Presence, TwoGamesThenOneClearAfterTheLastExit) {
  // Slot 0 holds a dead socket file, so the client has to move on to slot 1, where the peer
  // listens.
  stale_socket(socket(0));
  FakeDiscord peer(socket(1), "ready");
  const uint32_t own = quor::platform::current_pid();

  discord::on_game_started(profile, cfg);
  settle();
  ASSERT_EQ(peer.frames(2).size(), 2u);  // the first connection's frames are in before the second's
  profile.name = "Creative";
  profile.server_address = "mc.example.org";
  // A second start while the first game runs shows the new name and address over a fresh
  // connection.
  discord::on_game_started(profile, cfg);
  settle();
  auto f = peer.frames(4);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].opcode, 0u);
  EXPECT_EQ(f[0].payload, Json::parse(R"({"v":1,"client_id":"1234567890"})"));
  EXPECT_EQ(f[1].opcode, 1u);
  EXPECT_EQ(f[1].payload["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(f[1].payload["args"]["pid"], own) << "the launcher's own process id";
  EXPECT_EQ(f[1].payload["args"]["activity"]["details"], "Survival");
  // Each command carries a 36-character nonce, and the nonces of the two launches differ (checked
  // below).
  EXPECT_EQ(f[1].payload["nonce"].get<std::string>().size(), 36u);
  EXPECT_EQ(f[1].raw.substr(8), f[1].payload.dump()) << "the frame carries exactly the JSON";
  EXPECT_EQ(f[2].connection, 1) << "a new launch opens a new connection";
  EXPECT_EQ(f[3].payload["args"]["activity"]["state"], "mc.example.org");
  EXPECT_NE(f[1].payload["nonce"], f[3].payload["nonce"]);

  // Ending the last game sends one SET_ACTIVITY with a null activity on the latest connection.
  discord::on_last_game_ended();
  settle();
  f = peer.frames(5);
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[4].connection, 1);
  EXPECT_EQ(f[4].payload["args"], Json::parse("{\"pid\":" + std::to_string(own) + ",\"activity\":null}"));
  // A second end finds nothing shown and sends nothing. frames(6) waits out its full second and
  // still finds five.
  discord::on_last_game_ended();
  settle();
  EXPECT_EQ(peer.frames(6).size(), 5u) << "nothing left to clear";
}

TEST_F(Presence, ASilentPeerCostsOnlyTheTimeOut) {
  FakeDiscord peer(socket(0), "silent");
  // A short timeout keeps the wait brief, since this peer never answers the handshake.
  discord::presence_transport_for_tests().answer_timeout = std::chrono::milliseconds(400);
  // settle() returns only once the presence thread has given up on the answer.
  discord::on_game_started(profile, cfg);
  settle();
  discord::on_last_game_ended();
  settle();
  auto f = peer.frames(2);
  ASSERT_EQ(f.size(), 1u) << "only the unanswered handshake";
  EXPECT_EQ(f[0].opcode, 0u);
}

TEST_F(Presence, AnUpdateForAGameThatHasEndedIsNotShown) {
  // The peer answers after 600 ms and the 3 s timeout would wait for it, but the game ends after
  // 100 ms.
  FakeDiscord peer(socket(0), "late");
  discord::presence_transport_for_tests().answer_timeout = std::chrono::seconds(3);
  discord::on_game_started(profile, cfg);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The end arrives while the presence thread is still waiting for READY. After that neither the
  // activity nor a clear may follow.
  discord::on_last_game_ended();
  settle();
  // The handshake (when the thread got that far before the exit) and nothing after it.
  for (auto& f : peer.frames(2)) EXPECT_EQ(f.opcode, 0u);
}

TEST_F(Presence, SwitchedOffOrNoClientMeansNothing) {
  // A blank app id switches presence off, so no connection is opened at all.
  cfg.discord_app_id = "  ";
  FakeDiscord peer(socket(0), "ready");
  discord::on_game_started(profile, cfg);
  settle();
  EXPECT_EQ(peer.connections(), 0);
  discord::on_last_game_ended();
  settle();

  cfg.discord_app_id = "99";
  auto& t = discord::presence_transport_for_tests();
  auto saved = t.endpoints;
  // A path with no socket behind it: the start and end find no client. The saved list is put back
  // afterwards.
  t.endpoints = {(runtime.path() / "nobody-here").string()};
  discord::on_game_started(profile, cfg);
  settle();
  discord::on_last_game_ended();
  settle();
  t.endpoints = saved;
  // The peer on slot 0 is outside the replaced list, so it still sees no connection.
  EXPECT_EQ(peer.connections(), 0);
}

// The real binary: a launched game shows in the fake client and is cleared once it has ended.
TEST_F(Presence, ALaunchedGameShowsAndIsClearedAfterItsExit) {
  // Runs the built quorctl binary as a separate process from the folder QUOR_BUILD_DIR names.
  ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
  FakeDiscord peer(socket(0), "ready");
  quor::testkit::TempHome home;
  launchtest::VersionService svc;
  const fs::path endpoints = home.path() / "endpoints.json";
  svc.write_endpoints_file(endpoints);
  // The child process gets the fake endpoints file and the same runtime and temporary folders, so
  // its presence code finds this peer.
  const std::map<std::string, std::optional<std::string>> env = {{"QUOR_ENDPOINTS_FILE", endpoints.string()},
                                                                 {"XDG_RUNTIME_DIR", runtime.path().string()},
                                                                 {"TMPDIR", tmp.path().string()}};
  auto ctl = [&](const std::string& cmd, const Json& args) {
    auto r = quor::testkit::run_quorctl(home.path(), cmd, args.dump(), env);
    // Each command must exit with status 0, and the ok member of its answer is handed back.
    EXPECT_EQ(r.status, 0) << cmd << ": " << r.answer.dump();
    return r.answer["ok"];
  };
  Json account = ctl("auth_offline", {{"name", "Steve"}});
  ctl("set_active_account", {{"account", account}});
  Json config = ctl("get_config", Json::object());
  config["discord_rpc"] = true;
  config["discord_app_id"] = "1234567890";
  ctl("set_config", {{"cfg", config}});
  Json p = ctl("save_profile", {{"profile", {{"name", "Shown"}, {"minecraft_version", "1.19.4"}, {"ram_mb", 256}}}});
  ctl("launch", {{"profileId", p["id"]}});

  // Three frames: the handshake, the shown activity and its clearing after the game's exit.
  auto f = peer.frames(3);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].payload, Json::parse(R"({"v":1,"client_id":"1234567890"})"));
  EXPECT_EQ(f[1].payload["args"]["activity"]["details"], "Shown");
  // The saved profile names no loader, so it shows as Vanilla with its version.
  EXPECT_EQ(f[1].payload["args"]["activity"]["state"], "Vanilla 1.19.4");
  EXPECT_TRUE(f[2].payload["args"]["activity"].is_null()) << "cleared after the game's exit";
}
