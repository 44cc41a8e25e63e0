// Side-by-side figures for the shared HTTP client and the digests against the tools every
// player's machine has: curl and openssl (its digests use the CPU's SHA instructions).
// Everything runs against a loopback fake server. Prints ratios of medians, each median with
// the fastest and slowest of its rounds (both sides taking turns, the order alternating) and
// the load; not a test.
//  1. A streamed 256 MiB download with its SHA-256 against `curl -o` followed by
//     `openssl dgst -sha256` of the same file (the same work: fetch, write, hash).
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

constexpr int kRounds = 5;

// `kRounds` runs of each side, taking turns with the order alternating: the seconds of each.
void alternate(const std::function<void()>& ours, std::vector<double>& ours_s, const std::function<void()>& theirs,
               std::vector<double>& theirs_s) {
  for (int r = 0; r < kRounds; ++r) {
    if (r % 2 == 0) ours_s.push_back(seconds_of(ours));
    theirs_s.push_back(seconds_of(theirs));
    if (r % 2 == 1) ours_s.push_back(seconds_of(ours));
  }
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

// This thread's CPU time for `fn`: what other processes take of the machine does not count.
double cpu_of(const std::function<void()>& fn) {
  const double t0 = thread_cpu_seconds();
  fn();
  return thread_cpu_seconds() - t0;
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
      "sha256 raw, in process, as openssl speed (MB/s of CPU time, %d rounds each taking turns; ours through "
      "util::sha256_hex, libcrypto through EVP_Digest; speed ratio of the medians vs libcrypto; %s):\n",
      kRounds, load_text().c_str());
  for (size_t size : sizes) {
    const size_t count = (size_t(256) << 20) / size;
    const std::string_view block(reinterpret_cast<const char*>(buf.data()), size);
    unsigned char out[EVP_MAX_MD_SIZE];
    std::vector<double> lib_s, ours_s;
    for (int r = 0; r < kRounds; ++r) {  // taking turns, the order alternating
      auto lib = [&] {
        lib_s.push_back(cpu_of([&] {
          for (size_t i = 0; i < count; ++i) EVP_Digest(buf.data(), size, out, nullptr, md, nullptr);
        }));
      };
      if (r % 2 == 1) lib();
      ours_s.push_back(cpu_of([&] {
        for (size_t i = 0; i < count; ++i) quor::util::sha256_hex(block);
      }));
      if (r % 2 == 0) lib();
    }
    const double lib = median(lib_s), ours = median(ours_s);
    const double mb = double(count * size) / 1e6, speed = lib / ours;
    // Small buffers show the cost of a whole digest (its set-up and the hex text) besides the
    // hashing; the bar is for the buffer sizes files and downloads are hashed in.
    const bool pass = size < 8192 || speed >= 0.9;
    ok = ok && pass;
    std::vector<double> ours_mbs, lib_mbs;
    for (double t : ours_s) ours_mbs.push_back(mb / t);
    for (double t : lib_s) lib_mbs.push_back(mb / t);
    std::printf("  %5zu B: ours %s, libcrypto %s: speed ratio %.2f%s\n", size, spread(ours_mbs, "%.1f").c_str(),
                spread(lib_mbs, "%.1f").c_str(), speed,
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
    double peak = 0;
    std::vector<double> curl_s, ours_s;
    const std::string load_before = load_text();
    alternate(
        [&] {
          reset_peak_memory();
          quor::util::download_file_streaming(url, ours, std::make_pair(std::string("sha256"), sha));
          peak = std::max(peak, peak_memory_mib());
        },
        ours_s,
        [&] {
          run_tool({"curl", "-s", "-f", "-o", curl_out.string(), url});
          run_tool({"openssl", "dgst", "-sha256", curl_out.string()});
        },
        curl_s);
    double ratio = median(ours_s) / median(curl_s);
    bool pass = ratio <= 1.5 && peak < 64;
    ok = ok && pass;
    std::printf(
        "download 256 MiB + sha256 (%d rounds each, taking turns; %s -> %s):\n  ours %s, curl -o + openssl dgst "
        "-sha256 %s: ratio %.2f of the medians (target <= 1.5); peak memory %.1f MiB (target < 64) %s\n",
        kRounds, load_before.c_str(), load_text().c_str(), spread(ours_s, "%.3f s").c_str(),
        spread(curl_s, "%.3f s").c_str(), ratio, peak, pass ? "PASS" : "FAIL");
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
    size_t conns = 0;
    std::vector<double> curl_s, ours_s;
    const std::string load_before = load_text();
    alternate(
        [&] {
          srv.clear_log();
          for (int i = 0; i < n; ++i) {
            auto b = quor::util::http_get_bytes(srv.url("/small/" + std::to_string(i)));
            if (b.size() != body.size()) std::exit(1);
          }
          conns = srv.connections();
        },
        ours_s,
        [&] {
          run_tool({"curl", "-s", "-f", "-K", list.string()});
        },
        curl_s);
    double ratio = median(ours_s) / median(curl_s);
    bool pass = ratio <= 1.5 && conns == 1;
    ok = ok && pass;
    std::printf(
        "2000 sequential 4 KiB GETs (%d rounds each, taking turns; %s -> %s):\n  ours %s, one curl -K %s: ratio %.2f "
        "of the medians (target <= 1.5); connections seen %zu (target 1) %s\n",
        kRounds, load_before.c_str(), load_text().c_str(), spread(ours_s, "%.3f s").c_str(),
        spread(curl_s, "%.3f s").c_str(), ratio, conns, pass ? "PASS" : "FAIL");
    fs::remove(list);
  }

  // 3. SHA-256: the raw hashing in process, then a 1 GiB file from the page cache.
  ok = raw_sha256() && ok;
  {
    fs::path src = work / "gig.bin";
    make_file(src, 1024);
    run_tool({"openssl", "dgst", "-sha256", src.string()});  // warm the cache
    std::vector<double> tool_s, ours_s;
    const std::string load_before = load_text();
    alternate([&] { quor::util::file_sha256_hex(src); }, ours_s,
              [&] {
                run_tool({"openssl", "dgst", "-sha256", src.string()});
              },
              tool_s);
    double speed = median(tool_s) / median(ours_s);
    bool pass = speed >= 0.8;
    ok = ok && pass;
    std::printf(
        "sha256 of a 1 GiB file (%d rounds each, taking turns; %s -> %s):\n  ours %s, openssl dgst %s (a process, 8 KiB "
        "reads): speed ratio %.2f of the medians (target >= 0.8) %s\n",
        kRounds, load_before.c_str(), load_text().c_str(), spread(ours_s, "%.3f s").c_str(),
        spread(tool_s, "%.3f s").c_str(), speed, pass ? "PASS" : "FAIL");
    fs::remove(src);
  }
  return ok ? 0 : 1;
}
