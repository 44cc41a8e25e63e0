// Modpack import benchmark: a CurseForge modpack of 300 mods (a look-up and a download per
// mod) and an own pack listing 300 Modrinth files (a download per mod), about 146 MB, each
// imported by `quorctl import_profile` against a loopback fake with 0, 25 and 100 ms before
// every answer. The yardstick is the plain tools doing the same work: `curl --parallel
// --parallel-max 16` over the same requests (the 600 look-ups and files, the 300 files)
// followed by `openssl dgst -sha1` of the files (the import checks each file's SHA-1), started
// from this same parent, rounds taking turns with the order alternating. Wall time against
// curl + openssl; processor time (user + system) against curl's alone, which a waiting
// import must stay near: its transfers wait on the same answers. Medians with min and max.
//   bench_modpack QUORCTL WORK [ROUNDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "base/json.h"
#include "kit/fake_server.h"
#include "kit/zipfix.h"
#include "util/digest.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using quor::Json;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;

constexpr int kMods = 300;
const char* kKey = "bench-key";

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "bench_modpack: %s\n", what.c_str());
  std::exit(1);
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + p.string());
}

struct Mod {
  std::string name;
  std::string sha1;
};

// 300 bodies of 300 to 700 KB (about 146 MB), bytes that do not compress.
std::vector<Mod> make_mods(const fs::path& dir) {
  fs::create_directories(dir);
  std::vector<Mod> mods;
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 1; i <= kMods; ++i) {
    std::string body(300000 + (i * 7919) % 400000, '\0');
    for (auto& c : body) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      c = static_cast<char>(x);
    }
    Mod m{"mod-" + std::to_string(i) + ".jar", quor::util::sha1_hex(body)};
    write_file(dir / m.name, body);
    mods.push_back(m);
  }
  return mods;
}

// The fake's answers: /v1/mods/N/files/N (the file record) and /dl/NAME (the file), each
// after the delay in force.
void serve(quor::testkit::FakeServer& srv, const std::vector<Mod>& mods, const fs::path& files,
           const std::atomic<int>& delay_ms) {
  const std::string base = srv.base_url();
  srv.route_prefix("/v1/mods/", [&mods, base, &delay_ms](const FakeRequest& r) {
    int n = std::atoi(r.path.substr(std::string("/v1/mods/").size()).c_str());
    if (n < 1 || n > kMods) return FakeResponse::with_status(404);
    const Mod& m = mods[n - 1];
    Json data = {{"fileName", m.name}, {"downloadUrl", base + "/dl/" + m.name}};
    data["hashes"] = Json::array({Json{{"value", m.sha1}, {"algo", 1}}});
    auto resp = FakeResponse::json(quor::to_compact(Json{{"data", data}}));
    resp.delay = std::chrono::milliseconds(delay_ms.load());
    return resp;
  });
  srv.route_prefix("/dl/", [files, &delay_ms](const FakeRequest& r) {
    auto resp = FakeResponse::file((files / r.path.substr(4)).string());
    resp.delay = std::chrono::milliseconds(delay_ms.load());
    return resp;
  });
}

void write_packs(const fs::path& work, const std::vector<Mod>& mods, const std::string& base) {
  Json files = Json::array(), listed = Json::array();
  for (int i = 1; i <= kMods; ++i) {
    const Mod& m = mods[i - 1];
    files.push_back({{"projectID", i}, {"fileID", i}, {"required", true}});
    listed.push_back(
        {{"filename", m.name}, {"sha1", m.sha1}, {"size", 1}, {"source", "modrinth"}, {"url", base + "/dl/" + m.name}});
  }
  Json manifest = {{"manifestType", "minecraftModpack"},
                   {"minecraft", {{"version", "1.20.1"}, {"modLoaders", Json::array({{{"id", "forge-47.2.0"}}})}}},
                   {"name", "Bench"},
                   {"files", files}};
  using quor::testkit::FixEntry;
  write_file(work / "cf.zip", quor::testkit::make_zip({FixEntry::file("manifest.json", quor::to_compact(manifest))}));
  write_file(work / "own.quorpack",
             quor::testkit::make_zip({FixEntry::file("quorprofile.json", R"({"name":"Bench"})"),
                                      FixEntry::file("modlist.json", quor::to_compact(Json{{"mods", listed}}))}));
}

// curl's config files: the same requests as each import, into files of their own.
void write_curl_configs(const fs::path& work, const std::vector<Mod>& mods, const std::string& base) {
  std::ofstream cf(work / "curl-cf.cfg"), own(work / "curl-own.cfg");
  cf << "header = \"x-api-key: " << kKey << "\"\n";
  for (int i = 1; i <= kMods; ++i) {
    const Mod& m = mods[i - 1];
    cf << "url = \"" << base << "/v1/mods/" << i << "/files/" << i << "\"\noutput = \"lookup-" << i << ".json\"\n";
    for (auto* out : {&cf, &own}) *out << "url = \"" << base << "/dl/" << m.name << "\"\noutput = \"" << m.name << "\"\n";
  }
}

struct Run {
  double secs;
  double cpu_secs;  // user + system, the program's and its children's
  long peak_kb;
};

// Starts a program from this process (the same parent for both sides), in `cwd`, with
// `home` as HOME when given; waits for it. It runs below /usr/bin/time, whose own small
// process is the one that starts it: a program started straight from this large process
// would be charged with this process's resident size as its peak.
Run timed(std::vector<std::string> argv, const fs::path& cwd, const std::string& home = "") {
  const std::string peak_file = (fs::temp_directory_path() / ("bench-modpack-peak-" + std::to_string(getpid()))).string();
  argv.insert(argv.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak_file});
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (home.empty() || std::string(*e).rfind("HOME=", 0) != 0) env_text.emplace_back(*e);
  if (!home.empty()) env_text.push_back("HOME=" + home);
  std::vector<char*> args, env;
  for (auto& a : argv) args.push_back(a.data());
  for (auto& e : env_text) env.push_back(e.data());
  args.push_back(nullptr);
  env.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env.data()) != 0) fail("cannot start " + argv[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);  // /usr/bin/time waited for the program: its time is in here
  auto secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  posix_spawn_file_actions_destroy(&fa);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(argv[0] + " failed (status " + std::to_string(status) + ")");
  long peak_kb = 0;
  std::ifstream(peak_file) >> peak_kb;
  fs::remove(peak_file);
  return {secs, seconds(ru.ru_utime) + seconds(ru.ru_stime), peak_kb};
}

// One import against curl over the same requests, `rounds` times each, taking turns with the
// order alternating.
void compare(const std::string& title, const std::string& quorctl, const fs::path& work, const std::string& pack,
             const std::string& curl_cfg, const std::vector<Mod>& mods, int rounds) {
  std::vector<double> ours, theirs, ours_cpu, curl_cpu, tools_cpu;
  std::vector<std::string> dgst = {"/usr/bin/openssl", "dgst", "-sha1"};
  for (const auto& m : mods) dgst.push_back(m.name);
  long peak = 0;
  std::string before = load_text();
  for (int r = 0; r < rounds; ++r) {
    fs::path home = work / "home", out = work / "curl-out";
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == (r % 2 == 0)) {
        fs::remove_all(home);
        fs::create_directories(home);
        timed({quorctl, "set_config", std::string(R"({"cfg":{"curseforge_api_key":")") + kKey + "\"}}"}, work, home.string());
        Run a = timed({quorctl, "import_profile", Json{{"src", (work / pack).string()}}.dump()}, work, home.string());
        ours.push_back(a.secs);
        ours_cpu.push_back(a.cpu_secs);
        peak = std::max(peak, a.peak_kb);
      } else {
        fs::remove_all(out);
        fs::create_directories(out);
        Run b = timed({"/usr/bin/curl", "--silent", "--fail", "--parallel", "--parallel-max", "16", "-K",
                       (work / curl_cfg).string()},
                      out);
        Run h = timed(dgst, out);
        theirs.push_back(b.secs + h.secs);
        curl_cpu.push_back(b.cpu_secs);
        tools_cpu.push_back(b.cpu_secs + h.cpu_secs);
      }
    }
  }
  const double wall = median(ours) / median(theirs), cpu = median(ours_cpu) / median(curl_cpu);
  std::printf("  %s (%d rounds; %s -> %s; import peak memory %.1f MB)\n", title.c_str(), rounds, before.c_str(),
              load_text().c_str(), peak / 1024.0);
  std::printf("    wall:      import %s, curl + openssl dgst -sha1 %s: ratio %.2f (goal <= 1.3)\n",
              spread(ours, "%.2f s").c_str(), spread(theirs, "%.2f s").c_str(), wall);
  std::printf("    processor: import %s, curl %s: ratio %.2f (target <= 2) %s; curl + openssl %s: ratio %.2f\n",
              spread(ours_cpu, "%.2f s").c_str(), spread(curl_cpu, "%.2f s").c_str(), cpu, cpu <= 2 ? "ok" : "OVER",
              spread(tools_cpu, "%.2f s").c_str(), median(ours_cpu) / median(tools_cpu));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: bench_modpack QUORCTL WORK [ROUNDS]");
  const std::string quorctl = fs::absolute(argv[1]).string();
  const fs::path work = argv[2];
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  std::atomic<int> delay_ms{0};
  quor::testkit::FakeServer srv;
  auto mods = make_mods(work / "files");
  serve(srv, mods, work / "files", delay_ms);
  write_packs(work, mods, srv.base_url());
  write_curl_configs(work, mods, srv.base_url());
  const std::string base = srv.base_url();
  write_file(work / "endpoints.json",
             quor::to_compact(Json{{"curseforge", base}, {"curseforge-cdn", base}, {"modrinth", base}}));
  ::setenv("QUOR_ENDPOINTS_FILE", (work / "endpoints.json").c_str(), 1);
  std::printf(
      "Modpack import, %d mods (%.0f MB), HTTP/1.1 on 127.0.0.1 (at start: %s)\n", kMods,
      [&] {
        double sum = 0;
        for (auto& m : mods) sum += static_cast<double>(fs::file_size(work / "files" / m.name));
        return sum / 1e6;
      }(),
      load_text().c_str());
  for (int d : {0, 25, 100}) {
    delay_ms = d;
    std::printf("%d ms before every answer:\n", d);
    compare("CurseForge modpack (look-up + file)", quorctl, work, "cf.zip", "curl-cf.cfg", mods, rounds);
    compare("own pack (300 Modrinth files)", quorctl, work, "own.quorpack", "curl-own.cfg", mods, rounds);
  }
  return 0;
}
