// Side-by-side figures for the shared HTTP client and the digests against the tools every
// player's machine has: curl and openssl (its digests use the CPU's SHA instructions).
// Everything runs against a loopback fake server. Prints ratios; not a test.
//  1. A streamed 256 MiB download with its SHA-256 against `curl -o` followed by
//     `openssl dgst -sha256` of the same file (the same work: fetch, write, hash), rounds
//     taking turns.
//  2. 2,000 sequential small GETs against one curl process.
//  3. SHA-256 twice over: the raw hashing as `openssl speed -evp sha256` measures it (one whole
//     digest per buffer, its buffer sizes, in this process, CPU time) through the launcher's
//     digest against libcrypto called directly; and a 1 GiB file from the page cache against
//     `openssl dgst -sha256` (a process, its own reads).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../run_tool.h"
#include "kit/fake_server.h"
#include "util/digest.h"
#include "util/http.h"

#include <openssl/evp.h>
#include <time.h>

namespace fs = std::filesystem;
using quor::testkit::FakeRequest;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_of(const std::function<void()>& fn) {
  auto t0 = Clock::now();
  fn();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Best of `n` runs: the figure least disturbed by the rest of the machine.
double best_of(int n, const std::function<void()>& fn) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) best = std::min(best, seconds_of(fn));
  return best;
}

void make_file(const fs::path& p, size_t mib) {
  std::vector<char> block(1 << 20);
  uint64_t x = 0x9e3779b97f4a7c15ull;
  std::ofstream out(p, std::ios::binary);
  for (size_t i = 0; i < mib; ++i) {
    for (size_t j = 0; j < block.size(); j += 8) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      std::memcpy(&block[j], &x, 8);
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Best of `n` runs in this thread's CPU time: what other processes take of the machine does
// not count.
double best_cpu_of(int n, const std::function<void()>& fn) {
  double best = 1e9;
  for (int i = 0; i < n; ++i) {
    const double t0 = thread_cpu_seconds();
    fn();
    best = std::min(best, thread_cpu_seconds() - t0);
  }
  return best;
}

// `openssl speed -evp sha256`'s work: one whole digest per buffer, over and over, for each of
// its buffer sizes; here 256 MiB of input per size. Answers false when a size fell below the
// target.
bool raw_sha256() {
  static const size_t sizes[] = {16, 64, 256, 1024, 8192, 16384};
  std::vector<unsigned char> buf(16384);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i * 131 + 7);
  const EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  bool ok = md != nullptr;
  std::printf(
      "sha256 raw, in process, as openssl speed (MB/s; ours through util::sha256_hex, libcrypto through EVP_Digest; "
      "speed ratio vs libcrypto; %s):\n",
      load_text().c_str());
  for (size_t size : sizes) {
    const size_t count = (size_t(256) << 20) / size;
    const std::string_view block(reinterpret_cast<const char*>(buf.data()), size);
    unsigned char out[EVP_MAX_MD_SIZE];
    const double lib = best_cpu_of(3, [&] {
      for (size_t i = 0; i < count; ++i) EVP_Digest(buf.data(), size, out, nullptr, md, nullptr);
    });
    const double ours = best_cpu_of(3, [&] {
      for (size_t i = 0; i < count; ++i) quor::util::sha256_hex(block);
    });
    const double mb = double(count * size) / 1e6, speed = lib / ours;
    // Small buffers show the cost of a whole digest (its set-up and the hex text) besides the
    // hashing; the bar is for the buffer sizes files and downloads are hashed in.
    const bool pass = size < 8192 || speed >= 0.9;
    ok = ok && pass;
    std::printf("  %5zu B: ours %8.1f, libcrypto %8.1f: speed ratio %.2f%s\n", size, mb / ours, mb / lib, speed,
                size < 8192 ? ""
                : pass      ? " (target >= 0.9) PASS"
                            : " (target >= 0.9) FAIL");
  }
  EVP_MD_free(const_cast<EVP_MD*>(md));
  return ok;
}

// Peak resident memory since the last reset, in MiB.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_memory_mib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quor-bench-http";
  fs::create_directories(work);
  FakeServer srv;
  bool ok = true;

  // 1. One 256 MiB download with SHA-256, streamed.
  {
    fs::path src = work / "big.bin";
    make_file(src, 256);
    std::string sha = quor::util::file_sha256_hex(src);
    srv.route("/big.bin", FakeResponse::file(src.string()));
    std::string url = srv.url("/big.bin");
    fs::path curl_out = work / "curl-big.bin", ours = work / "ours-big.bin";
    double peak = 0, t_curl = 1e9, t_ours = 1e9;
    for (int round = 0; round < 3; ++round) {  // taking turns: both meet the same load
      t_curl = std::min(t_curl, seconds_of([&] {
                          run_tool({"curl", "-s", "-f", "-o", curl_out.string(), url});
                          run_tool({"openssl", "dgst", "-sha256", curl_out.string()});
                        }));
      t_ours = std::min(t_ours, seconds_of([&] {
                          reset_peak_memory();
                          quor::util::download_file_streaming(url, ours, std::make_pair(std::string("sha256"), sha));
                          peak = std::max(peak, peak_memory_mib());
                        }));
    }
    double ratio = t_ours / t_curl;
    bool pass = ratio <= 1.5 && peak < 64;
    ok = ok && pass;
    std::printf(
        "download 256 MiB + sha256: ours %.3f s, curl -o + openssl dgst -sha256 %.3f s: ratio %.2f vs curl + openssl "
        "(target <= 1.5); peak memory %.1f MiB (target < 64) %s (%s)\n",
        t_ours, t_curl, ratio, peak, pass ? "PASS" : "FAIL", load_text().c_str());
    fs::remove(curl_out);
    fs::remove(ours);
    fs::remove(src);
  }

  // 2. 2,000 sequential 4 KiB GETs on one connection.
  {
    const int n = 2000;
    std::string body(4096, 'q');
    srv.route_prefix("/small/", [&](const FakeRequest&) { return FakeResponse::bytes(body); });
    fs::path list = work / "urls.txt";
    {
      std::ofstream out(list);
      for (int i = 0; i < n; ++i)
        out << "url = \"" << srv.url("/small/" + std::to_string(i)) << "\"\noutput = \"/dev/null\"\n";
    }
    double t_curl = best_of(3, [&] { run_tool({"curl", "-s", "-f", "-K", list.string()}); });
    size_t conns = 0;
    double t_ours = best_of(3, [&] {
      srv.clear_log();
      for (int i = 0; i < n; ++i) {
        auto b = quor::util::http_get_bytes(srv.url("/small/" + std::to_string(i)));
        if (b.size() != body.size()) std::exit(1);
      }
      conns = srv.connections();
    });
    double ratio = t_ours / t_curl;
    bool pass = ratio <= 1.5 && conns == 1;
    ok = ok && pass;
    std::printf(
        "2000 sequential 4 KiB GETs: ours %.3f s, one curl %.3f s: ratio %.2f vs curl -K (target <= 1.5); "
        "connections seen %zu (target 1) %s (%s)\n",
        t_ours, t_curl, ratio, conns, pass ? "PASS" : "FAIL", load_text().c_str());
    fs::remove(list);
  }

  // 3. SHA-256: the raw hashing in process, then a 1 GiB file from the page cache.
  ok = raw_sha256() && ok;
  {
    fs::path src = work / "gig.bin";
    make_file(src, 1024);
    run_tool({"openssl", "dgst", "-sha256", src.string()});  // warm the cache
    double t_tool = best_of(3, [&] { run_tool({"openssl", "dgst", "-sha256", src.string()}); });
    double t_ours = best_of(3, [&] { quor::util::file_sha256_hex(src); });
    double speed = t_tool / t_ours;
    bool pass = speed >= 0.8;
    ok = ok && pass;
    std::printf(
        "sha256 of a 1 GiB file: ours %.3f s, openssl dgst %.3f s (a process, 8 KiB reads): speed ratio %.2f vs "
        "openssl dgst (target >= 0.8) %s (%s)\n",
        t_ours, t_tool, speed, pass ? "PASS" : "FAIL", load_text().c_str());
    fs::remove(src);
  }
  return ok ? 0 : 1;
}
