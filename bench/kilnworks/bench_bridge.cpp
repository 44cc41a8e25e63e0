// The studio's document through the commands the studio calls, against the same work done by
// plain means; printed as ratios, not a test. The commands go through `quorctl serve`'s bridge,
// an HTTP request whose arguments carry the 40 MB document as the page sends it (JSON text
// inside the arguments' JSON); the bridge program is started fresh for every round and its
// peak resident size read once it has answered. The yardstick of each is the same bytes posted
// to a plain server (one that reads the request into memory and answers, nothing more) plus the
// work done in a process of its own; both parts are printed.
//  1. launch_minecraft (which generates the project, then starts Gradle, offline here) against
//     the post plus the generator: time, and peak memory above the idle program against the
//     document's size.
//  2. save_project_to_file against the post plus `cp` of the document followed by `sync` of the
//     copy (the save writes through to the disk before it answers): time, and memory as above.
// Every measured program is a child of this one; rounds take turns with the order alternating,
// so both meet the same load; medians with min and max.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "studio_kit.h"

using namespace studio_kit;

namespace {

// A running `quorctl serve`: its address, token and process.
struct Bridge {
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

Bridge start_bridge(const fs::path& quorctl, const fs::path& work) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);  // the generator's console lines
    close(out[0]);
    close(out[1]);
    setenv("HOME", (work / "home").c_str(), 1);
    setenv("QUOR_ENDPOINTS_FILE", (work / "endpoints.json").c_str(), 1);
    const std::string root = (work / "page").string();
    execl(quorctl.c_str(), quorctl.c_str(), "serve", "--root", root.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // "http://127.0.0.1:PORT/?token=TOKEN"
  const auto colon = line.rfind(':'), slash = line.find('/', colon), eq = line.rfind('=');
  if (colon == std::string::npos || slash == std::string::npos || eq == std::string::npos) {
    std::fprintf(stderr, "bench: the bridge did not start (%s)\n", line.c_str());
    std::exit(1);
  }
  return {pid, std::stoi(line.substr(colon + 1, slash - colon - 1)), line.substr(eq + 1)};
}

// The program's peak resident size so far, in KiB.
long peak_kb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kb = 0;
  while (in >> key)
    if (key == "VmHWM:" && in >> kb) return kb;
  std::fprintf(stderr, "bench: no VmHWM for the bridge\n");
  std::exit(1);
}

void stop_bridge(const Bridge& b) {
  kill(b.pid, SIGTERM);
  int status = 0;
  waitpid(b.pid, &status, 0);
}

// The yardstick's server: a child that takes one connection, reads the request (its head, then
// its body by Content-Length) into memory, answers {"ok":null} and ends.
Bridge start_plain_server() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 1) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    std::exit(1);
  pid_t pid = fork();
  if (pid == 0) {
    int c = accept(s, nullptr, nullptr);
    std::string got;
    char buf[65536];
    size_t head_end = std::string::npos, want = 0;
    for (ssize_t n; (n = recv(c, buf, sizeof buf, 0)) > 0;) {
      got.append(buf, static_cast<size_t>(n));
      if (head_end == std::string::npos && (head_end = got.find("\r\n\r\n")) != std::string::npos) {
        const auto at = got.find("Content-Length: ");
        want = head_end + 4 + std::stoul(got.substr(at + 16));
        got.reserve(want);
      }
      if (head_end != std::string::npos && got.size() >= want) break;
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"ok\":null}";
    if (send(c, answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size())) _exit(1);
    close(c);
    _exit(0);
  }
  close(s);
  return {pid, ntohs(addr.sin_port), ""};
}

// Posts `body` to the command and reads the whole answer; ends the bench unless it is "ok".
void invoke(const Bridge& b, const std::string& command, const std::string& body) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(b.port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s < 0 || connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::exit(1);
  const std::string head = "POST /__quor/invoke/" + command + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(b.port) +
                           "\r\nX-Quor-Token: " + b.token +
                           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n";
  for (const std::string* part : {&head, &body})
    for (size_t at = 0; at < part->size();) {
      ssize_t n = send(s, part->data() + at, part->size() - at, MSG_NOSIGNAL);
      if (n <= 0) std::exit(1);
      at += static_cast<size_t>(n);
    }
  std::string answer;
  char buf[4096];
  for (ssize_t n; (n = recv(s, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
  close(s);
  if (answer.find("\r\n\r\n{\"ok\":") == std::string::npos) {
    std::fprintf(stderr, "bench: %s failed: %s\n", command.c_str(), answer.substr(0, 400).c_str());
    stop_bridge(b);
    std::exit(1);
  }
}

struct Figures {
  std::vector<double> ms;
  double peak_bytes = 0;  // above the idle program, last round
};

// One round of a command through a fresh bridge.
void through_bridge(const fs::path& quorctl, const fs::path& work, const std::string& command, const std::string& body,
                    Figures& f) {
  Bridge b = start_bridge(quorctl, work);
  const long idle = peak_kb(b.pid);
  auto t0 = Clock::now();
  invoke(b, command, body);
  f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  f.peak_bytes = (peak_kb(b.pid) - idle) * 1024.0;
  stop_bridge(b);
}

std::string arguments(const std::vector<std::pair<std::string, std::string>>& texts) {
  Json args = Json::object();
  for (const auto& [k, v] : texts) args[k] = v;
  return args.dump();
}

// The post of `body` to a fresh plain server, in ms.
double plain_post(const std::string& body) {
  Bridge plain = start_plain_server();
  auto t0 = Clock::now();
  invoke(plain, "plain", body);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  int status = 0;
  waitpid(plain.pid, &status, 0);
  return ms;
}

void print_line(const char* what, const Figures& cmd, const char* work, const std::vector<double>& post,
                const std::vector<double>& base, double doc_size) {
  std::vector<double> sum;
  for (size_t i = 0; i < base.size(); ++i) sum.push_back(post[i] + base[i]);
  const double c = median(cmd.ms), y = median(sum);
  std::printf("%s: %s\n", what, spread(cmd.ms, "%.0f ms").c_str());
  std::printf("  the post to a plain server + %s: %s (the post %s, %s %s): ratio %.2f of the medians (%s)\n", work,
              spread(sum, "%.0f ms").c_str(), spread(post, "%.0f ms").c_str(), work, spread(base, "%.0f ms").c_str(), c / y,
              load_text().c_str());
  std::printf("  memory: peak %.1f MB above the idle bridge, ratio %.2f vs the document's size\n",
              cmd.peak_bytes / 1048576.0, cmd.peak_bytes / doc_size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_kilnworks_bridge QUORCTL_CORE WORK_FOLDER\n");
    return 2;
  }
  const fs::path quorctl = argv[1], work = argv[2];
  // The studio's commands write only into its own folders of the data folder.
  const fs::path data = work / "home" / ".quorlauncher";
  const fs::path doc_file = work / "project.json", gen_dir = work / "generated";
  const fs::path run_dir = data / "Kilnworks" / "temp" / "bench", saved = data / "kilnworks" / "saved.kilnworks";
  fs::create_directories(run_dir.parent_path());
  fs::create_directories(saved.parent_path());
  fs::create_directories(work / "page");
  write_all(work / "page" / "index.html", "<!doctype html>");
  // Gradle, started after the generation, finds every service closed and ends at once.
  write_all(work / "endpoints.json", R"({"gradle-wrapper": "http://127.0.0.1:9", "gradle-distributions": )"
                                     R"("http://127.0.0.1:9", "forge-maven": "http://127.0.0.1:9"})");
  in_child([&] { write_all(doc_file, make_document()); });
  const std::string doc = read_all(doc_file);
  const double doc_size = static_cast<double>(doc.size());
  const std::string launch = arguments(
      {{"projectPath", run_dir.string()}, {"gradleCommand", "runClient"}, {"projectData", doc}});
  const std::string save = arguments({{"filePath", saved.string()}, {"projectJson", doc}});

  const auto idle = in_child([] {});
  Child gen;
  std::vector<double> gen_ms, cp_ms;
  Figures launch_cmd, save_cmd;
  const std::string load_before = load_text();
  std::vector<double> launch_post, save_post;
  for (int round = 0; round < 5; ++round) {
    auto yardsticks = [&] {
      fs::remove_all(gen_dir);
      gen = in_child([&] { generate_from_file(doc_file, gen_dir); });
      gen_ms.push_back(gen.ms);
      launch_post.push_back(plain_post(launch));
      cp_ms.push_back(in_child([&] {
                        // The save writes the file through to the disk before it answers; so does the yardstick.
                        const std::string copy = (work / "copied.json").string();
                        run_tool({"cp", doc_file.string(), copy});
                        run_tool({"sync", copy});
                      }).ms);
      save_post.push_back(plain_post(save));
    };
    if (round % 2 == 1) yardsticks();
    fs::remove_all(run_dir);
    through_bridge(quorctl, work, "launch_minecraft", launch, launch_cmd);
    through_bridge(quorctl, work, "save_project_to_file", save, save_cmd);
    if (round % 2 == 0) yardsticks();
  }
  if (read_all(saved) != doc) {
    std::fprintf(stderr, "bench: the saved document differs from the one sent\n");
    return 1;
  }

  std::printf("document: %.1f MB, sent as JSON text inside the arguments (%.1f MB) (%s)\n", doc_size / 1048576.0,
              launch.size() / 1048576.0, load_before.c_str());
  print_line("launch_minecraft through the bridge", launch_cmd, "the generator in process", launch_post, gen_ms, doc_size);
  std::printf("  the generator in process: peak %.1f MB above the idle program, ratio %.2f vs the document's size\n",
              (gen.max_rss_kb - idle.max_rss_kb) / 1024.0, (gen.max_rss_kb - idle.max_rss_kb) * 1024.0 / doc_size);
  print_line("save_project_to_file through the bridge", save_cmd, "cp + sync of the document", save_post, cp_ms, doc_size);
  return 0;
}
