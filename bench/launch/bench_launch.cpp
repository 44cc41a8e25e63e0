// Launch figures against loopback fakes, printed as ratios; not a test.
//  1. Cold install of asset objects of 4 KiB: 4,000 at 25 ms per answer over HTTP/1.1
//     against the latency limit of 16 connections and over HTTP/2 (TLS) against the limit of
//     64 streams; 10,000 without delay against `curl --parallel --parallel-max 16`.
//  2. Warm launch (everything present, Java found on PATH) of a version with 4,000 assets and
//     40 libraries, and of one with 16,000 assets: command to "launched", with the number of
//     HTTP requests, and command to the game's first line against starting the same java
//     command line by hand.
//  3. 200,000 lines of game output: all reach the events, in order.
//  4. `quorctl --list`, `quorctl list_profiles` and `quorctl list_mods` of an empty mods folder
//     against /bin/true, each started the same way by a small C parent (spawn_time.c) that
//     takes turns between them.
//  5. A first launch (nothing installed, the system's Java not yet probed) with 1,000 asset
//     objects from a version host whose every answer takes 25 ms, through quorctl: when each
//     kind of request was first made, when each stage's event came, how long the objects were
//     on the wire, and "launched" against the latency limit: the three round trips that each
//     wait for the answer before (version list, description, asset index), then every file
//     they name (libraries, objects, client jar) one answer each on 16 connections. Where the
//     time outside it went, measured with strace and perf under a load of 17-35 on 8 cores:
//     the HTTP library's loading with its thirty libraries (0.1 s of the 0.12-0.2 s before the
//     first request), then, before, libraries fetched in a stage of their own ahead of the
//     asset index, a look at each of the 1,000 absent objects, and the archive library loaded
//     in the middle of the downloads to unpack natives. Now the index is asked for right
//     after the description, libraries, objects and client jar share one transfer group with
//     their events in the stages' order, a missing folder of the store answers for its
//     objects, and natives unpack through our own zip reader: from the version list's
//     request to the first object's, 0.19-0.26 s became 0.12-0.15 s, and "launched" went
//     from 1.32-1.42 to 1.24-1.30 times the limit. A host at its connection limit no longer
//     holds back another host's files (the real objects behind the real libraries; this
//     fake is one host). The rest is the start with the HTTP library and the objects' span
//     itself, 1.12-1.17 times their own limit, as curl's is on the same loaded machine.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../run_tool.h"
#include "base/endpoints.h"
#include "base/paths.h"
#include "fixture.h"
#include "kit/fake_server.h"
#include "kit/h2_server.h"
#include "kit/temp_home.h"
#include "launch/assets.h"
#include "util/digest.h"
#include "util/http.h"

namespace fs = std::filesystem;
using namespace launchtest;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
using Clock = std::chrono::steady_clock;

namespace {

double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "bench_launch: %s\n", what.c_str());
    std::exit(1);
  }
}

// ---- 1. assets ------------------------------------------------------------------------

// An asset index of `n` objects of `size` bytes, each body distinct.
struct AssetSet {
  std::map<std::string, std::string> objects;  // hash -> body
  Json index = Json::object();
  AssetSet(int n, size_t size) {
    Json objs = Json::object();
    for (int i = 0; i < n; ++i) {
      std::string body(size, '\0');
      for (size_t j = 0; j < body.size(); ++j) body[j] = static_cast<char>((i * 131 + j * 7) & 0xff);
      body.replace(0, std::to_string(i).size(), std::to_string(i));
      std::string hash = sha1(body);
      objects[hash] = body;
      objs["bench/object" + std::to_string(i)] = {{"hash", hash}, {"size", body.size()}};
    }
    index["objects"] = objs;
  }
  std::string body_of(const std::string& path) const {
    auto it = objects.find(path.substr(path.rfind('/') + 1));
    return it == objects.end() ? std::string() : it->second;
  }
};

// Installs the set from `objects_base` into a fresh data folder; answers milliseconds.
double cold_install(const AssetSet& set, quor::testkit::FakeServer& index_srv, const std::string& objects_base) {
  index_srv.route("/index.json", FakeResponse::json(set.index.dump()));
  quor::base::set_endpoint_override("mojang-resources", objects_base);
  Json description = {{"assetIndex", {{"id", "bench"}, {"url", index_srv.url("/index.json")}}}};
  quor::testkit::TempHome home;
  quor::base::ensure_dirs();
  quor::base::NullSink sink;
  quor::util::DownloadSession session;  // as a launch holds one
  auto t0 = Clock::now();
  quor::launch::install_assets(description, sink);
  double ms = ms_since(t0);
  quor::base::set_endpoint_override("mojang-resources", "");
  return ms;
}

// The same objects fetched by curl, the reference under the machine's current load.
double curl_parallel(const AssetSet& set, const std::string& base, const fs::path& work, int parallel,
                     const std::string& extra = "") {
  fs::path out = work / "curl-assets";
  fs::path cfg = work / "curl-assets.cfg";
  {
    std::ofstream c(cfg);
    for (auto& [hash, body] : set.objects)
      c << "url = \"" << base << "/" << hash.substr(0, 2) << "/" << hash << "\"\noutput = \""
        << (out / hash.substr(0, 2) / hash).string() << "\"\n";
  }
  auto t0 = Clock::now();
  int rc = std::system(("curl --parallel --parallel-max " + std::to_string(parallel) + " " + extra +
                        " --create-dirs -s -f -K " + quote(cfg.string()) + " 2>/dev/null")
                           .c_str());
  double ms = ms_since(t0);
  check(rc == 0, "curl failed");
  fs::remove_all(out);
  return ms;
}

void bench_assets(const fs::path& work, bool only_unthrottled) {
  using namespace std::chrono_literals;
  quor::testkit::FakeServer index_srv;
  std::printf(
      "assets (cold install through the asset stage in this process, one transfer group as in a launch; curl "
      "started from this process):\n");
  if (!only_unthrottled) {
    const int n = 4000;
    AssetSet set(n, 4096);
    quor::testkit::FakeServer srv;
    srv.route_prefix("/", [&set](const FakeRequest& r) {
      FakeResponse resp = FakeResponse::bytes(set.body_of(r.path));
      resp.delay = 25ms;
      return resp;
    });
    double ms = cold_install(set, index_srv, srv.base_url());
    const size_t conns = srv.connections();
    double limit = n * 25.0 / 16;
    double curl = curl_parallel(set, srv.base_url(), work, 16);
    std::printf(
        "  HTTP/1.1, %d x 4 KiB, 25 ms per answer: %8.0f ms; 16-connection limit %6.0f ms; ratio %.2f vs the "
        "16-connection limit (target <= 1.2); connections %zu; curl --parallel-max 16 %.0f ms, ratio %.2f vs curl (%s)\n",
        n, ms, limit, ms / limit, conns, curl, ms / curl, load_text().c_str());
  }
  if (!only_unthrottled) {
    const int n = 4000;
    AssetSet set(n, 4096);
    quor::testkit::H2Server srv([&set](const std::string& path) { return set.body_of(path); }, 25ms);
    quor::util::set_ca_file(srv.ca_file());
    double ms = cold_install(set, index_srv, srv.base_url());
    quor::util::set_ca_file("");
    const size_t conns = srv.connections(), peak = srv.peak_streams();
    double limit = n * 25.0 / 64;
    double curl = curl_parallel(set, srv.base_url(), work, 64, "--http2 --cacert " + quote(srv.ca_file()));
    std::printf(
        "  HTTP/2,   %d x 4 KiB, 25 ms per answer: %8.0f ms; 64-stream limit     %6.0f ms; ratio %.2f vs the "
        "64-stream limit (target <= 1.5); connections %zu, peak streams %zu; curl --parallel-max 64 %.0f ms, ratio "
        "%.2f vs curl (%s)\n",
        n, ms, limit, ms / limit, conns, peak, curl, ms / curl, load_text().c_str());
  }
  {
    const int n = 10000;
    AssetSet set(n, 4096);
    quor::testkit::FakeServer srv;
    srv.route_prefix("/", [&set](const FakeRequest& r) { return FakeResponse::bytes(set.body_of(r.path)); });
    double ms = cold_install(set, index_srv, srv.base_url());
    double curl = curl_parallel(set, srv.base_url(), work, 16);
    std::printf(
        "  HTTP/1.1, %d x 4 KiB, no delay:         %8.0f ms; curl --parallel-max 16 %6.0f ms; ratio %.2f vs curl "
        "(target <= 1.2) (%s)\n",
        n, ms, curl, ms / curl, load_text().c_str());
  }
}

// ---- 2. and 3.: through the headless binary -------------------------------------------

struct Line {
  double ms;
  Json j;
};

// The program search path of every quorctl run: the bench's own folder with `java` first.
std::string g_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";

// Runs quorctl, timing every line from the moment of the command.
std::vector<Line> quorctl(const fs::path& home, const fs::path& endpoints, const std::string& cmd, const std::string& args,
                          const std::function<bool(const std::string&)>& keep = {}) {
  std::string line = "env HOME=" + quote(home.string()) + " QUOR_ENDPOINTS_FILE=" + quote(endpoints.string()) +
                     " PATH=" + quote(g_path) + " " + quote(std::string(QUOR_BUILD_DIR) + "/quorctl") + " " + cmd + " " +
                     quote(args);
  auto t0 = Clock::now();
  FILE* f = popen(line.c_str(), "r");
  std::vector<Line> out;
  std::string buf;
  char chunk[65536];
  while (fgets(chunk, sizeof chunk, f)) {
    buf += chunk;
    if (buf.empty() || buf.back() != '\n') continue;
    double ms = ms_since(t0);
    if (!keep || keep(buf)) out.push_back({ms, Json::parse(buf)});
    buf.clear();
  }
  check(WEXITSTATUS(pclose(f)) == 0, cmd + " failed");
  return out;
}

std::vector<std::string> proc_cmdline(uint32_t pid) {
  std::string raw = quor::testkit::slurp("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i)
    if (raw[i] == '\0') {
      out.push_back(raw.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// Starts the command line by hand in `cwd` and answers the time to its first output line.
double first_line_by_hand(const std::vector<std::string>& argv, const fs::path& cwd) {
  int p[2];
  check(::pipe(p) == 0, "pipe");
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    ::dup2(p[1], 1);
    ::close(p[0]);
    ::close(p[1]);
    if (::chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  ::close(p[1]);
  char c;
  double ms = -1;
  while (::read(p[0], &c, 1) == 1)
    if (c == '\n') {
      ms = ms_since(t0);
      break;
    }
  ::kill(pid, SIGKILL);
  ::close(p[0]);
  ::waitpid(pid, nullptr, 0);
  return ms;
}

// Makes the fixture's version realistic in size: `assets` objects in its index and
// `libraries` more library jars on the class path.
void grow_version(VersionService& svc, int assets, int libraries) {
  Json& objs = svc.asset_index["objects"];
  for (int i = 0; i < assets; ++i) {
    std::string body = "asset object " + std::to_string(i);
    std::string hash = sha1(body);
    svc.objects[hash] = body;
    objs["minecraft/bench/object" + std::to_string(i) + ".ogg"] = {{"hash", hash}, {"size", body.size()}};
  }
  const std::string& jar = game_jars().library_jar;
  for (int i = 0; i < libraries; ++i) {
    const std::string n = "lib" + std::to_string(i);
    svc.srv.route("/lib/bench/" + n + ".jar", FakeResponse::bytes(jar));
    svc.description["libraries"].push_back({{"name", "org.bench:" + n + ":1.0"},
                                            {"downloads",
                                             {{"artifact",
                                               {{"path", "org/bench/" + n + "/1.0/" + n + "-1.0.jar"},
                                                {"sha1", sha1(jar)},
                                                {"size", jar.size()},
                                                {"url", svc.srv.url("/lib/bench/" + n + ".jar")}}}}}});
  }
}

struct WarmFigures {
  double first_warm = 0, launched = 0, first_line = 0, by_hand = 0;
  size_t requests = 0;
};

WarmFigures bench_launch(int assets, int libraries, bool flood) {
  quor::testkit::TempHome home;
  VersionService svc;
  grow_version(svc, assets, libraries);
  auto& game = svc.description["arguments"]["game"];
  game[game.size() - 3] = "0";  // exit code
  game[game.size() - 1] = "0";  // sleep
  svc.publish();
  fs::path endpoints = home.path() / "endpoints.json";
  svc.write_endpoints_file(endpoints);

  // The system's Java, found through PATH (no runtime of the launcher's own).
  fs::path bin = home.path() / "bin";
  fs::create_directories(bin);
  fs::create_symlink(system_java(), bin / "java");
  g_path = bin.string() + ":" + g_path;

  auto acc = quorctl(home.path(), endpoints, "auth_offline", R"({"name":"Bench"})");
  quorctl(home.path(), endpoints, "set_active_account", Json({{"account", acc.back().j["ok"]}}).dump());
  auto saved = quorctl(home.path(), endpoints, "save_profile",
                       R"({"profile":{"name":"Bench","minecraft_version":"1.19.4","ram_mb":512,"auto_join":false}})");
  const std::string id = saved.back().j["ok"]["id"];
  const std::string launch_args = Json({{"profileId", id}}).dump();
  quorctl(home.path(), endpoints, "launch", launch_args);  // cold: installs everything
  // A launch trusts what it found only once the folders' times are two seconds old (a
  // change within the file system's time step would go unseen); a player's next launch
  // comes later than that. The first warm launch still checks every object.
  ::usleep(2500 * 1000);

  std::vector<double> launched, first_line;
  svc.srv.clear_log();
  for (int i = 0; i < 8; ++i) {
    auto lines = quorctl(home.path(), endpoints, "launch", launch_args);
    double l = -1, f = -1;
    for (auto& ln : lines) {
      if (ln.j.value("event", "") == "launch://progress" && ln.j["payload"]["stage"] == "launched" && l < 0) l = ln.ms;
      if (ln.j.value("event", "") == "minecraft://log" && f < 0) f = ln.ms;
    }
    launched.push_back(l);
    first_line.push_back(f);
  }
  WarmFigures out;
  out.first_warm = launched.front();
  launched.erase(launched.begin());
  first_line.erase(first_line.begin());
  const size_t requests = svc.srv.request_count();

  // The asset stage alone, in this process (HOME is the bench's): thread CPU time of the
  // warm check and layout, which a loaded machine disturbs far less than a whole launch.
  {
    const Json version = Json::parse(quor::testkit::slurp(home.data() / "versions" / "1.19.4" / "1.19.4.json"));
    quor::base::NullSink sink;
    std::vector<double> cpu;
    for (int i = 0; i < 21; ++i) {
      const double t0 = thread_cpu_ms();
      const auto installed = quor::launch::install_assets(version, sink);
      quor::launch::lay_out_assets(installed, home.data() / "instances" / "Bench");
      cpu.push_back(thread_cpu_ms() - t0);
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("  asset stage in process, warm     %7.2f ms CPU (median of 21)\n", cpu[cpu.size() / 2]);
  }

  // The same java command line, read from a running game, started by hand.
  game[game.size() - 1] = "3000";
  svc.description["arguments"]["game"] = game;
  fs::remove(home.data() / "versions" / "1.19.4" / "1.19.4.json");
  svc.publish();
  std::string cmd = "env HOME=" + quote(home.path().string()) + " QUOR_ENDPOINTS_FILE=" + quote(endpoints.string()) +
                    " PATH=" + quote(g_path) + " " + quote(std::string(QUOR_BUILD_DIR) + "/quorctl") + " --no-wait launch " +
                    quote(launch_args);
  FILE* f = popen(cmd.c_str(), "r");
  char buf[65536];
  uint32_t pid = 0;
  while (fgets(buf, sizeof buf, f)) {
    Json j = Json::parse(buf);
    if (j.contains("ok")) pid = j["ok"];
  }
  pclose(f);
  check(pid != 0, "no game started");
  // The runtime's wrapper replaces itself with java; wait until it has.
  std::vector<std::string> argv;
  for (int i = 0; i < 200; ++i) {
    argv = proc_cmdline(pid);
    if (!argv.empty() && argv[0].find("sh") == std::string::npos) break;
    ::usleep(10000);
  }
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  check(argv.size() > 2, "no command line");
  argv[0] = system_java();
  std::vector<double> by_hand;
  for (int i = 0; i < 7; ++i) by_hand.push_back(first_line_by_hand(argv, home.data() / "instances" / "Bench"));

  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  out.launched = median(launched);
  out.first_line = median(first_line);
  out.by_hand = median(by_hand);
  out.requests = requests;
  std::printf("warm launch, %d assets, %d libraries (median of 7 after the first, through quorctl; %s):\n", assets,
              libraries + 4, load_text().c_str());
  std::printf("  first warm launch (full check)  %7.1f ms\n", out.first_warm);
  std::printf(
      "  command -> \"launched\"          %7.1f ms, ratio %.2f vs the 60 ms goal (target <= 1 at 4,000 assets), HTTP "
      "requests %zu "
      "(target 0)\n",
      out.launched, out.launched / 60.0, requests);
  std::printf("  command -> first game line      %7.1f ms\n", out.first_line);
  std::printf("  java by hand -> first line      %7.1f ms   ratio %.2f vs java by hand\n", out.by_hand,
              out.first_line / out.by_hand);
  if (!flood) return out;

  // ---- 3. a flood of output ----
  const long kLines = 200000;
  game[game.size() - 1] = "0";
  game.push_back("--lines");
  game.push_back(std::to_string(kLines));
  svc.description["arguments"]["game"] = game;
  fs::remove(home.data() / "versions" / "1.19.4" / "1.19.4.json");
  svc.publish();
  long next = 0;
  bool in_order = true;
  auto t0 = Clock::now();
  quorctl(home.path(), endpoints, "launch", launch_args, [&](const std::string& l) {
    auto pos = l.find("\"line\":\"line ");
    if (pos == std::string::npos) return false;
    long n = std::strtol(l.c_str() + pos + 13, nullptr, 10);
    if (n != next) in_order = false;
    ++next;
    return false;
  });
  double ms = ms_since(t0);
  std::printf("output: %ld of %ld lines reached the events, %s, %.0f ms (%.0f lines/s) (%s)\n", next, kLines,
              in_order ? "in order" : "OUT OF ORDER", ms, next / (ms / 1000), load_text().c_str());
  return out;
}

void bench_warm_launches() {
  const WarmFigures realistic = bench_launch(4000, 36, true);
  const WarmFigures large = bench_launch(16000, 36, false);
  std::printf("warm launch with 16,000 assets: ratio %.2f vs the same with 4,000 (target <= 1.2) (%s)\n",
              large.launched / realistic.launched, load_text().c_str());
}

// ---- 5. a cold launch: everything fetched, through quorctl -----------------------------

// Milliseconds from the command to each stage's first event, to the first request of each
// kind, and the span in which asset objects were on the wire (first request in to last answer
// out).
struct ColdFigures {
  double first_line = -1, prepare = -1, libraries = -1, assets_done = -1, starting = -1, launched = -1;
  double list_asked = -1, description_asked = -1, index_asked = -1, library_asked = -1, client_asked = -1;
  double objects_first = -1, objects_last = -1;
  size_t files = 0;  // libraries, objects and the client jar fetched
};

// Every answer of the version service waits `delay`, as from a server that far away; each
// request's first arrival is noted in `asked` (milliseconds since `t0`).
class DistantService {
 public:
  DistantService(VersionService& svc, std::chrono::milliseconds delay) : svc_(svc), delay_(delay) {
    // The fixture's fixed answers, read back once and served again behind the delay.
    const std::string v = "/v/" + svc.version + ".json";
    for (const auto& route : std::vector<std::pair<std::string, std::string>>{{"/mc/game/version_manifest_v2.json", "list"},
                                                                              {v, "description"},
                                                                              {"/indexes/fake-3.json", "index"},
                                                                              {"/lib/fakelib-1.0.jar", "library"},
                                                                              {"/lib/fakenative-natives.jar", "library"},
                                                                              {"/client/1.19.4.jar", "client"}}) {
      std::string body = quor::util::http_get_bytes(svc.srv.url(route.first));
      svc.srv.route(route.first, [this, body, kind = route.second](const FakeRequest&) { return answer(kind, body); });
    }
    svc.srv.route_prefix("/", [this](const FakeRequest& r) {
      auto slash = r.path.find('/', 1);
      auto it = slash == std::string::npos ? svc_.objects.end() : svc_.objects.find(r.path.substr(slash + 1));
      if (it == svc_.objects.end()) return FakeResponse::with_status(404, "not found");
      FakeResponse resp = answer("object", it->second);
      std::lock_guard lk(mu_);
      last_object_ = Clock::now();
      return resp;
    });
  }

  void start() {
    std::lock_guard lk(mu_);
    t0_ = Clock::now();
    asked_.clear();
    files_ = 0;
  }
  double asked(const std::string& kind) {
    std::lock_guard lk(mu_);
    auto it = asked_.find(kind);
    return it == asked_.end() ? -1 : it->second;
  }
  double last_object() {
    std::lock_guard lk(mu_);
    return std::chrono::duration<double, std::milli>(last_object_ - t0_).count();
  }
  size_t files() {
    std::lock_guard lk(mu_);
    return files_;
  }

 private:
  FakeResponse answer(const std::string& kind, const std::string& body) {
    {
      std::lock_guard lk(mu_);
      asked_.emplace(kind, ms_since(t0_));
      if (kind == "library" || kind == "object" || kind == "client") ++files_;
    }
    std::this_thread::sleep_for(delay_);
    return FakeResponse::bytes(body);
  }

  VersionService& svc_;
  std::chrono::milliseconds delay_;
  std::mutex mu_;
  Clock::time_point t0_, last_object_;
  std::map<std::string, double> asked_;
  size_t files_ = 0;
};

ColdFigures cold_launch_once(int assets, std::chrono::milliseconds delay) {
  quor::testkit::TempHome home;
  VersionService svc;
  grow_version(svc, assets, 0);
  auto& game = svc.description["arguments"]["game"];
  game[game.size() - 1] = "0";  // no sleep: the game ends at once
  svc.publish();
  DistantService distant(svc, delay);
  fs::path endpoints = home.path() / "endpoints.json";
  svc.write_endpoints_file(endpoints);
  fs::path bin = home.path() / "bin";
  fs::create_directories(bin);
  fs::create_symlink(system_java(), bin / "java");
  const std::string saved_path = g_path;
  g_path = bin.string() + ":" + g_path;
  auto acc = quorctl(home.path(), endpoints, "auth_offline", R"({"name":"Bench"})");
  quorctl(home.path(), endpoints, "set_active_account", Json({{"account", acc.back().j["ok"]}}).dump());
  auto saved = quorctl(home.path(), endpoints, "save_profile",
                       R"({"profile":{"name":"Bench","minecraft_version":"1.19.4","ram_mb":512,"auto_join":false}})");
  const std::string args = Json({{"profileId", saved.back().j["ok"]["id"]}}).dump();
  distant.start();
  auto lines = quorctl(home.path(), endpoints, "launch", args);
  g_path = saved_path;
  ColdFigures out;
  auto at = [](double& slot, double ms) {
    if (slot < 0) slot = ms;
  };
  for (auto& ln : lines) {
    at(out.first_line, ln.ms);
    if (ln.j.value("event", "") != "launch://progress") continue;
    const Json& p = ln.j["payload"];
    const std::string stage = p["stage"];
    if (stage == "prepare") at(out.prepare, ln.ms);
    if (stage == "libraries") at(out.libraries, ln.ms);
    if (stage == "assets" && p["detail"] == "Assets bereit") at(out.assets_done, ln.ms);
    if (stage == "starting") at(out.starting, ln.ms);
    if (stage == "launched") at(out.launched, ln.ms);
  }
  out.list_asked = distant.asked("list");
  out.description_asked = distant.asked("description");
  out.index_asked = distant.asked("index");
  out.library_asked = distant.asked("library");
  out.client_asked = distant.asked("client");
  out.objects_first = distant.asked("object");
  check(out.objects_first >= 0, "no asset object was fetched");
  out.objects_last = distant.last_object();
  out.files = distant.files();
  return out;
}

void bench_cold_launch() {
  using namespace std::chrono_literals;
  const int n = 1000;
  const double rtt = 25;
  std::vector<ColdFigures> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(cold_launch_once(n, 25ms));
  auto med = [&](double ColdFigures::*f) {
    std::vector<double> v;
    for (auto& r : runs) v.push_back(r.*f);
    return median(v);
  };
  const size_t files = runs.front().files;
  // Version list -> description -> asset index: each asks for what the answer before named.
  // The files are all known once the index is in and need one answer each on 16 connections.
  const double chain = 3 * rtt, wire = std::ceil(double(files) / 16) * rtt, limit = chain + wire;
  const double launched = med(&ColdFigures::launched),
               span = med(&ColdFigures::objects_last) - med(&ColdFigures::objects_first);
  std::printf("cold launch through quorctl, %d asset objects, every answer 25 ms away, median of %zu (%s):\n", n,
              runs.size(), load_text().c_str());
  std::printf(
      "  command -> version list asked %5.0f ms, -> description asked %5.0f ms, -> asset index asked %5.0f ms, -> "
      "first library asked %5.0f ms, -> first object asked %5.0f ms, -> client jar asked %5.0f ms\n",
      med(&ColdFigures::list_asked), med(&ColdFigures::description_asked), med(&ColdFigures::index_asked),
      med(&ColdFigures::library_asked), med(&ColdFigures::objects_first), med(&ColdFigures::client_asked));
  std::printf("  objects on the wire %5.0f ms (their own 16-connection limit %.0f ms); -> \"Assets bereit\" %5.0f ms\n",
              span, std::ceil(n / 16.0) * rtt, med(&ColdFigures::assets_done));
  std::printf(
      "  command -> first line %5.0f ms, -> \"prepare\" %5.0f ms, -> first \"libraries\" %5.0f ms, -> \"starting\" %5.0f "
      "ms, -> \"launched\" %5.0f ms (stage events are held until Java is settled)\n",
      med(&ColdFigures::first_line), med(&ColdFigures::prepare), med(&ColdFigures::libraries), med(&ColdFigures::starting),
      launched);
  std::printf(
      "  latency limit %.0f ms: 3 dependent round trips (version list -> description -> asset index) of %.0f ms, then "
      "the %zu files they name (libraries, objects, client jar) one answer each on 16 connections\n",
      limit, rtt, files);
  std::printf("  command -> \"launched\" %.0f ms; outside the latency limit %.0f ms; ratio %.2f vs the latency limit (%s)\n",
              launched, launched - limit, launched / limit, load_text().c_str());
}

}  // namespace

// ---- 4. the headless tool's start ---------------------------------------------------------

void bench_list() {
  const std::string quorctl = std::string(QUOR_BUILD_DIR) + "/quorctl";
  // A data folder of its own (HOME points there) with one profile: the commands read a real
  // file, and the profile's mods folder is empty.
  quor::testkit::TempHome home;
  FILE* saved = popen((quote(quorctl) + R"( save_profile '{"profile":{"name":"Bench"}}')").c_str(), "r");
  check(saved != nullptr, "save_profile did not start");
  std::string answer;
  char buf[4096];
  while (fgets(buf, sizeof buf, saved)) answer = buf;
  check(pclose(saved) == 0, "save_profile failed");
  const std::string mods_args = Json({{"profileId", Json::parse(answer)["ok"]["id"]}}).dump();
  const int runs = 201;
  std::string cmd = quote(std::string(QUOR_BUILD_DIR) + "/bench/launch/bench_spawn_time") + " " + std::to_string(runs) +
                    " -- /bin/true -- " + quote(quorctl) + " --list -- " + quote(quorctl) + " list_profiles '{}' -- " +
                    quote(quorctl) + " list_mods " + quote(mods_args);
  FILE* f = popen(cmd.c_str(), "r");
  check(f != nullptr, "spawn_time did not start");
  double median[4] = {0, 0, 0, 0}, fastest[4] = {0, 0, 0, 0};
  int read = 0;
  while (read < 4 && std::fscanf(f, "%lf %lf", &median[read], &fastest[read]) == 2) ++read;
  check(pclose(f) == 0 && read == 4, "spawn_time failed");
  std::printf("started by posix_spawn from a small parent, taking turns, median of %d (%s):\n", runs, load_text().c_str());
  std::printf("  /bin/true              %6.2f ms (fastest %.2f)\n", median[0], fastest[0]);
  std::printf("  quorctl --list         %6.2f ms (fastest %.2f); ratio %.2f vs /bin/true (target <= 3)\n", median[1],
              fastest[1], median[1] / median[0]);
  std::printf("  quorctl list_profiles  %6.2f ms (fastest %.2f); ratio %.2f vs /bin/true (target <= 4)\n", median[2],
              fastest[2], median[2] / median[0]);
  std::printf(
      "  quorctl list_mods, empty mods folder %6.2f ms (fastest %.2f); ratio %.2f vs /bin/true, %.2f vs list_profiles\n",
      median[3], fastest[3], median[3] / median[0], median[3] / median[2]);
}

int main(int argc, char** argv) {
  fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const std::string only = argc > 2 ? argv[2] : "";
  if (only.empty() || only == "assets" || only == "assets-unthrottled") bench_assets(work, only == "assets-unthrottled");
  if (only.empty() || only == "launch") bench_warm_launches();
  if (only.empty() || only == "cold") bench_cold_launch();
  if (only.empty() || only == "list") bench_list();
  return 0;
}
