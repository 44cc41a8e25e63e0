// Launch figures against loopback fakes, printed as ratios; not a test.
//  1. Cold install of 2,000 asset objects of 8 KiB, 25 ms added to every answer: the
//     launcher's pool against the same binary with the pool set to 1, and against
//     `curl --parallel --parallel-max 8` fetching the same list.
//  2. Warm launch (everything present, the runtime included): command to "launched", with
//     the number of HTTP requests, and command to the game's first line against starting the
//     same java command line by hand.
//  3. 200,000 lines of game output: all reach the events, in order.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <csignal>
#include <string>
#include <vector>

#include "base/endpoints.h"
#include "base/paths.h"
#include "fixture.h"
#include "kit/fake_server.h"
#include "kit/temp_home.h"
#include "launch/assets.h"
#include "util/digest.h"

namespace fs = std::filesystem;
using namespace launchtest;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
using Clock = std::chrono::steady_clock;

namespace {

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

void bench_assets(const fs::path& work) {
  const int kObjects = 2000;
  quor::testkit::FakeServer srv;
  std::map<std::string, std::string> objects;
  Json index_objects = Json::object();
  for (int i = 0; i < kObjects; ++i) {
    std::string body(8192, '\0');
    for (size_t j = 0; j < body.size(); ++j) body[j] = static_cast<char>((i * 131 + j * 7) & 0xff);
    body.replace(0, std::to_string(i).size(), std::to_string(i));
    std::string hash = sha1(body);
    objects[hash] = body;
    index_objects["bench/object" + std::to_string(i)] = {{"hash", hash}, {"size", body.size()}};
  }
  srv.route("/index.json", FakeResponse::json(Json({{"objects", index_objects}}).dump()));
  srv.route_prefix("/", [&objects](const FakeRequest& r) {
    auto it = objects.find(r.path.substr(r.path.rfind('/') + 1));
    FakeResponse resp = it == objects.end() ? FakeResponse::with_status(404) : FakeResponse::bytes(it->second);
    resp.delay = std::chrono::milliseconds(25);
    return resp;
  });
  quor::app::set_endpoint_override("mojang-resources", srv.base_url());
  Json description = {{"assetIndex", {{"id", "bench"}, {"url", srv.url("/index.json")}}}};

  auto cold_install = [&](const char* parallel) {
    quor::testkit::TempHome home;
    quor::app::ensure_dirs();
    if (parallel)
      ::setenv("QUOR_DOWNLOAD_PARALLEL", parallel, 1);
    else
      ::unsetenv("QUOR_DOWNLOAD_PARALLEL");
    quor::app::NullSink sink;
    auto t0 = Clock::now();
    quor::launch::install_assets(description, sink);
    double ms = ms_since(t0);
    ::unsetenv("QUOR_DOWNLOAD_PARALLEL");
    return ms;
  };
  double pool = cold_install(nullptr);
  double single = cold_install("1");

  fs::path out = work / "curl-assets";
  fs::path cfg = work / "curl-assets.cfg";
  {
    std::ofstream c(cfg);
    for (auto& [hash, body] : objects)
      c << "url = \"" << srv.url("/" + hash.substr(0, 2) + "/" + hash) << "\"\noutput = \""
        << (out / hash.substr(0, 2) / hash).string() << "\"\n";
  }
  auto t0 = Clock::now();
  int rc = std::system(("curl --parallel --parallel-max 8 --create-dirs -s -f -K " + quote(cfg.string())).c_str());
  double curl = ms_since(t0);
  check(rc == 0, "curl failed");
  quor::app::set_endpoint_override("mojang-resources", "");

  std::printf("assets: %d objects of 8 KiB, 25 ms per answer\n", kObjects);
  std::printf("  pool of 8      %8.0f ms\n  pool of 1      %8.0f ms   speed-up %.2fx (goal >= 6)\n", pool, single,
              single / pool);
  std::printf("  curl --parallel-max 8 %8.0f ms   launcher/curl %.2f (goal <= 1.5)\n", curl, pool / curl);
}

// ---- 2. and 3.: through the headless binary -------------------------------------------

struct Line {
  double ms;
  Json j;
};

// Runs quorctl, timing every line from the moment of the command.
std::vector<Line> quorctl(const fs::path& home, const fs::path& endpoints, const std::string& cmd,
                          const std::string& args, const std::function<bool(const std::string&)>& keep = {}) {
  std::string line = "env HOME=" + quote(home.string()) + " QUOR_ENDPOINTS_FILE=" + quote(endpoints.string()) + " " +
                     quote(std::string(QUOR_BUILD_DIR) + "/quorctl") + " " + cmd + " " + quote(args);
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

void bench_launch() {
  quor::testkit::TempHome home;
  VersionService svc;
  auto& game = svc.description["arguments"]["game"];
  game[game.size() - 3] = "0";  // exit code
  game[game.size() - 1] = "0";  // sleep
  svc.publish();
  fs::path endpoints = home.path() / "endpoints.json";
  svc.write_endpoints_file(endpoints);

  // The launcher's own runtime is present, as after its first install.
  fs::path java = home.data() / "runtime" / "jre-17" / "jdk-bench-jre" / "bin" / "java";
  quor::testkit::spit(java, "#!/bin/sh\nexec " + quote(system_java()) + " \"$@\"\n");
  fs::permissions(java, fs::perms::owner_all);

  auto acc = quorctl(home.path(), endpoints, "auth_offline", R"({"name":"Bench"})");
  quorctl(home.path(), endpoints, "set_active_account", Json({{"account", acc.back().j["ok"]}}).dump());
  auto saved = quorctl(home.path(), endpoints, "save_profile",
                       R"({"profile":{"name":"Bench","minecraft_version":"1.19.4","ram_mb":512,"auto_join":false}})");
  const std::string id = saved.back().j["ok"]["id"];
  const std::string launch_args = Json({{"profileId", id}}).dump();
  quorctl(home.path(), endpoints, "launch", launch_args);  // cold: installs everything

  std::vector<double> launched, first_line;
  svc.srv.clear_log();
  for (int i = 0; i < 7; ++i) {
    auto lines = quorctl(home.path(), endpoints, "launch", launch_args);
    double l = -1, f = -1;
    for (auto& ln : lines) {
      if (ln.j.value("event", "") == "launch://progress" && ln.j["payload"]["stage"] == "launched" && l < 0) l = ln.ms;
      if (ln.j.value("event", "") == "minecraft://log" && f < 0) f = ln.ms;
    }
    launched.push_back(l);
    first_line.push_back(f);
  }
  const size_t requests = svc.srv.request_count();

  // The same java command line, read from a running game, started by hand.
  game[game.size() - 1] = "3000";
  svc.description["arguments"]["game"] = game;
  fs::remove(home.data() / "versions" / "1.19.4" / "1.19.4.json");
  svc.publish();
  std::string cmd = "env HOME=" + quote(home.path().string()) + " QUOR_ENDPOINTS_FILE=" + quote(endpoints.string()) +
                    " " + quote(std::string(QUOR_BUILD_DIR) + "/quorctl") + " --no-wait launch " + quote(launch_args);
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
  std::printf("warm launch (median of 7, through quorctl):\n");
  std::printf("  command -> \"launched\"          %7.1f ms (goal < 300), HTTP requests %zu (goal 0)\n", median(launched),
              requests);
  std::printf("  command -> first game line      %7.1f ms\n", median(first_line));
  std::printf("  java by hand -> first line      %7.1f ms   launcher/by hand %.2f\n", median(by_hand),
              median(first_line) / median(by_hand));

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
  std::printf("output: %ld of %ld lines reached the events, %s, %.0f ms (%.0f lines/s)\n", next, kLines,
              in_order ? "in order" : "OUT OF ORDER", ms, next / (ms / 1000));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const std::string only = argc > 2 ? argv[2] : "";
  if (only.empty() || only == "assets") bench_assets(work);
  if (only.empty() || only == "launch") bench_launch();
  return 0;
}
