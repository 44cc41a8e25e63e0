/*
 * Tests HTTP downloads against a local FakeServer: the single streaming download, the unkept
 * download that the caller keeps, and the parallel group download_many. The three are wrapped into
 * one Downloader signature and the parameterised Download fixture runs the shared checks against
 * each: redirects, digest checks, failing statuses, replacement of an existing file and
 * simultaneous downloads to one destination. Further tests cover stall and cancel, progress,
 * ordering, failure and concurrency limits of download_many, body size limits and failures of the
 * file steps. Throughout, part_files asserts that no temporary file is left and existing
 * destinations keep their content on failure.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "base/clock.h"
#include "base/error.h"
#include "kit/failing_files.h"
#include "kit/fake_server.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "util/digest.h"
#include "util/http.h"

using namespace quor;
using namespace quor::util;
using testkit::error_of;
using testkit::FakeRequest;
using testkit::FakeResponse;
using testkit::FakeServer;
namespace fs = std::filesystem;

namespace {

const std::string kBody = "the real file\n";

// Every file below `dir` whose name holds "part" (left-over temporary files).
std::vector<std::string> part_files(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overload makes a missing folder yield an empty list instead of throwing.
  for (auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.path().filename().string().find("part") != std::string::npos) out.push_back(e.path().string());
  return out;
}

using Downloader = void (*)(const std::string&, const fs::path&, const ExpectedDigest&);

void streaming(const std::string& url, const fs::path& dest, const ExpectedDigest& e) {
  download_file_streaming(url, dest, e);
}

// Handed over unkept, then kept by the caller as placement does.
void unkept_then_kept(const std::string& url, const fs::path& dest, const ExpectedDigest& e) {
  // download_unkept leaves the file unplaced until keep moves it to dest; a nonzero error code
  // from keep is thrown as an I/O error so all variants fail the same way.
  if (auto ec = download_unkept(url, dest, e).keep(dest)) throw AppError::io(ec);
}

void one_of_many(const std::string& url, const fs::path& dest, const ExpectedDigest& e) {
  // A one-job group, so the group path is held to the same results as a single download.
  download_many({DownloadJob{url, dest, e}});
}

struct Variant {
  const char* name;
  Downloader fn;
};
// Lets gtest print a variant by its name in failure messages.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class Download : public ::testing::TestWithParam<Variant> {
 protected:
  // Each route is added per test; "/moved" redirects to "/file" so the redirect path is covered.
  void SetUp() override {
    srv.route("/file", FakeResponse::bytes(kBody));
    srv.route("/empty", FakeResponse::bytes(""));
    srv.route("/moved", FakeResponse::redirect("/file"));
    srv.route("/404", FakeResponse::with_status(404, "no"));
    srv.route("/503", FakeResponse::with_status(503, "busy"));
  }
  void get(const std::string& path, const fs::path& dest, const ExpectedDigest& e = std::nullopt) {
    // Runs the current variant against the full server URL; no digest unless one is passed.
    GetParam().fn(srv.url(path), dest, e);
  }
  FakeServer srv;
  testkit::TempDir dir;
};

}  // namespace

// The parent folders are created on the fly, the redirect is followed and no part file remains.
TEST_P(Download, StoresBodyCreatingParents) {
  auto dest = dir.path() / "a" / "b" / "mod.jar";
  get("/moved", dest);
  EXPECT_EQ(testkit::slurp(dest), kBody);
  EXPECT_TRUE(part_files(dir.path()).empty());
}

// The expected hex is compared case-insensitively, an empty hex skips the check, and a mismatch
// names both digests and leaves no file.
TEST_P(Download, DigestChecks) {
  struct Case {
    std::string algo, hex;
    bool ok;
  };
  std::string sha1 = sha1_hex(kBody);
  std::string upper = sha1;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<Case> cases = {
      {"sha1", sha1, true},
      {"sha1", upper, true},  // expected text in upper case still matches
      {"sha256", sha256_hex(kBody), true},
      {"sha512", sha512_hex(kBody), true},
      {"md5", md5_hex(kBody), true},
      {"sha512", "", true},                 // an empty digest text means no check
      {"sha1", sha1.substr(0, 39), false},  // a different length never matches
      {"sha1", sha1 + "0", false},
      {"sha256", sha1, false},
      {"md5", std::string(32, '0'), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algo + " " + c.hex);
    auto dest = dir.path() / ("f" + std::to_string(n++) + ".jar");
    std::string err = error_of([&] { get("/file", dest, std::make_pair(c.algo, c.hex)); });
    if (c.ok) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(testkit::slurp(dest), kBody);
    } else {
      // The error reports the body's actual digest under the expected algorithm.
      std::string got = digest_hex(*digest_algo_from_name(c.algo), kBody);
      EXPECT_EQ(err,
                "Hash-Verifikation fehlgeschlagen fuer " + dest.string() + " (erwartet " + c.hex + ", erhalten " + got + ")");
      EXPECT_FALSE(fs::exists(dest));
    }
  }
  EXPECT_TRUE(part_files(dir.path()).empty());
}

// An algorithm name outside the exact lowercase set fails before any folder is created or request
// sent.
TEST_P(Download, UnknownAlgorithmIsRefusedBeforeAnyRequest) {
  for (std::string algo : {"SHA1", "crc32", "", "sha-256"}) {
    auto dest = dir.path() / "new" / "x.jar";
    std::string err = error_of([&] { get("/file", dest, std::make_pair(algo, std::string("abcd"))); });
    EXPECT_EQ(err,
              "Hash-Verifikation fehlgeschlagen fuer " + dest.string() + " (unbekannter Hash-Algorithmus \"" + algo + "\")");
    EXPECT_FALSE(fs::exists(dest.parent_path()));
  }
  EXPECT_EQ(srv.request_count(), 0u);
}

// An HTTP error status fails the download after the parent folder was made, but nothing is written
// into it.
TEST_P(Download, FailedStatusWritesNothingButTheParentFolder) {
  for (std::string path : {"/404", "/503"}) {
    auto dest = dir.path() / ("sub" + path) / "x.jar";
    std::string err = error_of([&] { get(path, dest); });
    std::string cls = path == "/404" ? "client error (404 Not Found)" : "server error (503 Service Unavailable)";
    EXPECT_EQ(err, "HTTP-Fehler: HTTP status " + cls + " for url (" + srv.url(path) + ")");
    EXPECT_TRUE(fs::is_directory(dest.parent_path()));
    EXPECT_TRUE(fs::is_empty(dest.parent_path()));
  }
}

// A 404 and a digest mismatch both keep the old content; only a successful download replaces it.
TEST_P(Download, ExistingFileReplacedOnSuccessKeptOnFailure) {
  auto dest = dir.path() / "keep.jar";
  testkit::spit(dest, "old");
  EXPECT_NE(error_of([&] { get("/404", dest); }), "");
  EXPECT_NE(error_of([&] { get("/file", dest, std::make_pair(std::string("sha1"), std::string(40, 'f'))); }), "");
  EXPECT_EQ(testkit::slurp(dest), "old");
  get("/file", dest);
  EXPECT_EQ(testkit::slurp(dest), kBody);
  EXPECT_TRUE(part_files(dir.path()).empty());
}

TEST_P(Download, EmptyBodyIsAnEmptyFile) {
  auto dest = dir.path() / "runtime" / "file";
  get("/empty", dest, std::make_pair(std::string("sha1"), std::string("da39a3ee5e6b4b0d3255bfef95601890afd80709")));
  EXPECT_TRUE(fs::is_regular_file(dest));
  EXPECT_EQ(fs::file_size(dest), 0u);
}

// A regular file where the parent should be makes folder creation fail with an I/O error before
// any request.
TEST_P(Download, ParentThatCannotBeMadeIsIoWithoutRequest) {
  testkit::spit(dir.path() / "blocker", "a file, not a folder");
  std::string err = error_of([&] { get("/file", dir.path() / "blocker" / "x.jar"); });
  EXPECT_EQ(err.rfind("IO-Fehler: ", 0), 0u) << err;
  EXPECT_EQ(srv.request_count(), 0u);
}

// Two full downloads to the same path race five times; the result must be one body whole, never a
// mix.
TEST_P(Download, TwoDownloadsOfOneDestinationAtOnce) {
  // Bodies large enough that the writes overlap; each is delayed so both are in flight.
  std::string a(3 << 20, 'a'), b(3 << 20, 'b');
  FakeResponse ra = FakeResponse::bytes(a), rb = FakeResponse::bytes(b);
  ra.delay = rb.delay = std::chrono::milliseconds(50);
  srv.route("/a", ra);
  srv.route("/b", rb);
  auto dest = dir.path() / "same.jar";
  for (int round = 0; round < 5; ++round) {
    std::string ea, eb;
    std::thread t1([&] { ea = error_of([&] { get("/a", dest, std::make_pair(std::string("sha1"), sha1_hex(a))); }); });
    std::thread t2([&] { eb = error_of([&] { get("/b", dest, std::make_pair(std::string("sha1"), sha1_hex(b))); }); });
    t1.join();
    t2.join();
    EXPECT_EQ(ea, "");
    EXPECT_EQ(eb, "");
    std::string got = testkit::slurp(dest);
    EXPECT_TRUE(got == a || got == b) << "mixed content of " << got.size() << " bytes";
  }
  EXPECT_TRUE(part_files(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, Download,
                         ::testing::Values(Variant{"Streaming", &streaming}, Variant{"Unkept", &unkept_then_kept},
                                           Variant{"Parallel", &one_of_many}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body that stops halfway fails with a body error once the one-second stall limit set through
// the environment passes, and a cancel from the progress callback ends a download; either way dest
// keeps "old".
TEST(DownloadStreaming, StallOrCancelLeavesNoPartAndKeepsDest) {
  // The test clock lets retries after a stall wait without real sleeping.
  base::TestClock clock;  // a stall is tried again; the backoffs take no real time
  ::setenv("QUOR_HTTP_STALL_SECS", "1", 1);
  FakeServer srv;
  FakeResponse stall = FakeResponse::bytes(std::string(100000, 'x'));
  // The server sends 50000 of the announced 100000 bytes and then stops.
  stall.stall_after = 50000;
  srv.route("/stall", stall);
  testkit::TempDir dir;
  auto dest = dir.path() / "jre.tar.gz";
  testkit::spit(dest, "old");
  std::string err = error_of([&] { download_file_streaming(srv.url("/stall"), dest, std::nullopt); });
  EXPECT_EQ(err.rfind("HTTP-Fehler: request or response body error for url (" + srv.url("/stall") + "): ", 0), 0u) << err;
  ::unsetenv("QUOR_HTTP_STALL_SECS");

  std::atomic<bool> cancel{false};
  StreamOptions opts;
  opts.cancel = &cancel;
  uint64_t seen = 0;
  // The first progress report sees the announced total and raises cancel, so the download ends as
  // cancelled.
  opts.progress = [&](uint64_t done, std::optional<uint64_t> total) {
    seen = done;
    EXPECT_EQ(total, 100000u);
    cancel = true;
  };
  try {
    download_file_streaming(srv.url("/stall"), dest, std::nullopt, opts);
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    // Cancellation is told apart from other failures through is_cancelled_error.
    EXPECT_TRUE(is_cancelled_error(e)) << e.what();
  }
  EXPECT_GT(seen, 0u);
  EXPECT_EQ(testkit::slurp(dest), "old");
  EXPECT_TRUE(part_files(dir.path()).empty());
}

// Progress values never go down and the last one equals the 5 MiB body size.
TEST(DownloadStreaming, ProgressCountsToTheTotal) {
  FakeServer srv;
  std::string big(5 << 20, 'z');
  srv.route("/big", FakeResponse::bytes(big));
  testkit::TempDir dir;
  StreamOptions opts;
  uint64_t last = 0;
  bool monotonic = true;
  opts.progress = [&](uint64_t done, std::optional<uint64_t>) {
    monotonic = monotonic && done >= last;
    last = done;
  };
  download_file_streaming(srv.url("/big"), dir.path() / "big.bin", std::make_pair(std::string("sha256"), sha256_hex(big)),
                          opts);
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(last, big.size());
  EXPECT_EQ(fs::file_size(dir.path() / "big.bin"), big.size());
}

// ---- download_many ----------------------------------------------------------------------

namespace {
// Each job's body names its index, so a misplaced file shows which job it came from.
std::string job_body(int i) { return "content of job " + std::to_string(i); }
}  // namespace

TEST(DownloadMany, ReportsCompletionInJobOrder) {
  FakeServer srv;
  const int n = 20;
  srv.route_prefix("/job/", [](const FakeRequest& r) {
    // substr(5) drops the "/job/" prefix, leaving the job index.
    int i = std::stoi(r.path.substr(5));
    FakeResponse resp = FakeResponse::bytes(job_body(i));
    // Job 0 waits 100 ms and job 19 waits 5 ms, so completions arrive in reverse order.
    resp.delay = std::chrono::milliseconds((n - i) * 5);  // later jobs finish first
    return resp;
  });
  testkit::TempDir dir;
  std::vector<DownloadJob> jobs;
  for (int i = 0; i < n; ++i)
    jobs.push_back({srv.url("/job/" + std::to_string(i)), dir.path() / "d" / (std::to_string(i) + ".bin"),
                    std::make_pair(std::string("sha1"), sha1_hex(job_body(i)))});
  std::vector<size_t> order;
  // At most 8 jobs run at once; the callback receives job indices in job order and each file is
  // already in place when reported.
  download_many(jobs, 8, [&](size_t i) {
    EXPECT_EQ(testkit::slurp(jobs[i].dest), job_body(static_cast<int>(i)));  // in place when reported
    order.push_back(i);
  });
  std::vector<size_t> expected(n);
  for (int i = 0; i < n; ++i) expected[i] = static_cast<size_t>(i);
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(part_files(dir.path()).empty());
}

// Job 5 fails its digest early and job 3 returns 404 at 300 ms; the error thrown is job 3's
// because it comes first in job order.
TEST(DownloadMany, ThrowsTheFirstFailureInJobOrderAndCleansUp) {
  FakeServer srv;
  srv.route_prefix("/job/", [](const FakeRequest& r) {
    int i = std::stoi(r.path.substr(5));
    if (i == 3) {
      FakeResponse resp = FakeResponse::with_status(404, "missing");
      resp.delay = std::chrono::milliseconds(300);  // fails after job 5 has failed
      return resp;
    }
    FakeResponse ok = FakeResponse::bytes(job_body(i));
    // Later jobs answer slowly, so job 5's failure is known long before they could all
    // finish even on a loaded machine: what is checked is that none is started after it.
    if (i > 5) ok.delay = std::chrono::milliseconds(100);
    return ok;
  });
  testkit::TempDir dir;
  std::vector<DownloadJob> jobs;
  for (int i = 0; i < 30; ++i) {
    DownloadJob j{srv.url("/job/" + std::to_string(i)), dir.path() / (std::to_string(i) + ".bin"), std::nullopt};
    if (i == 5) j.expected = std::make_pair(std::string("sha256"), std::string(64, '0'));
    jobs.push_back(j);
  }
  std::vector<size_t> done;
  std::string err = error_of([&] { download_many(jobs, 8, [&](size_t i) { done.push_back(i); }); });
  EXPECT_EQ(err, "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + srv.url("/job/3") + ")");
  // Only jobs before the first failure in order are reported done.
  EXPECT_EQ(done, (std::vector<size_t>{0, 1, 2}));
  EXPECT_FALSE(fs::exists(jobs[3].dest));
  // Neither failing job leaves a file at its destination.
  EXPECT_FALSE(fs::exists(jobs[5].dest));
  EXPECT_TRUE(part_files(dir.path()).empty());
  // Jobs far behind the failure never start.
  EXPECT_TRUE(srv.requests_to("/job/29").empty());
}

// With 24 jobs on one host and one on another, the second host's job must start while the first
// host's jobs are held, and completions are still reported in job order.
TEST(DownloadMany, AHostAtItsLimitHoldsBackOnlyItsOwnJobs) {
  // The first host answers only once the second host was asked (or after a long wait): a
  // group that started its jobs strictly in order would leave the last job, the second
  // host's, behind every one of the first host's.
  std::mutex mu;
  std::condition_variable cv;
  bool other_asked = false;
  std::atomic<int> saw_other{0};
  FakeServer first, other;
  first.route_prefix("/job/", [&](const FakeRequest&) {
    std::unique_lock lk(mu);
    // Each first-host handler waits up to 20 s for the other host's request and counts itself only
    // if it came.
    if (cv.wait_for(lk, std::chrono::seconds(20), [&] { return other_asked; })) ++saw_other;
    return FakeResponse::bytes("x");
  });
  other.route("/last", [&](const FakeRequest&) {
    {
      std::lock_guard lk(mu);
      other_asked = true;
    }
    cv.notify_all();
    return FakeResponse::bytes("y");
  });
  testkit::TempDir dir;
  std::vector<DownloadJob> jobs;
  for (int i = 0; i < 24; ++i)
    jobs.push_back({first.url("/job/" + std::to_string(i)), dir.path() / std::to_string(i), std::nullopt});
  jobs.push_back({other.url("/last"), dir.path() / "last", std::nullopt});
  std::vector<size_t> done;
  download_many(jobs, 64, [&](size_t i) { done.push_back(i); });
  // All 24 first-host requests saw the other host asked before answering.
  EXPECT_EQ(saw_other.load(), 24);
  std::vector<size_t> in_order(jobs.size());
  for (size_t i = 0; i < in_order.size(); ++i) in_order[i] = i;
  EXPECT_EQ(done, in_order);
  EXPECT_EQ(testkit::slurp(dir.path() / "last"), "y");
}

// The number of requests running at once never exceeds the limit passed, and
// QUOR_DOWNLOAD_PARALLEL lowers it further.
TEST(DownloadMany, ConcurrencyIsBounded) {
  FakeServer srv;
  std::atomic<int> in_flight{0}, peak{0};
  srv.route_prefix("/job/", [&](const FakeRequest&) {
    int now = ++in_flight;
    int p = peak.load();
    // Compare-exchange raises peak to the current count unless another request already raised it
    // higher.
    while (now > p && !peak.compare_exchange_weak(p, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --in_flight;
    return FakeResponse::bytes("x");
  });
  testkit::TempDir dir;
  std::vector<DownloadJob> jobs;
  for (int i = 0; i < 24; ++i)
    jobs.push_back({srv.url("/job/" + std::to_string(i)), dir.path() / std::to_string(i), std::nullopt});
  download_many(jobs, 3);
  // Each request lasts 30 ms, long enough that 24 jobs with limit 3 reach exactly 3 at once.
  EXPECT_EQ(peak.load(), 3);
  peak = 0;
  ::setenv("QUOR_DOWNLOAD_PARALLEL", "2", 1);
  // With the variable at 2 and 8 asked, the peak must be 2.
  download_many(jobs, 8);
  ::unsetenv("QUOR_DOWNLOAD_PARALLEL");
  EXPECT_EQ(peak.load(), 2);
}

// A server that keeps sending (a hostile or broken one) is cut off at the caller's limit,
// whether the body goes to memory or to a file, and leaves nothing behind.
TEST(BodyLimit, LongerBodiesFailWithTheLimitInTheText) {
  FakeServer srv;
  const std::string body(5000, 'x');
  FakeResponse chunked = FakeResponse::bytes(body);
  chunked.chunked = true;  // no length announced: the limit holds while the bytes arrive
  srv.route("/sized", FakeResponse::bytes(body));
  srv.route("/chunked", chunked);
  testkit::TempDir dir;
  const fs::path dest = dir.path() / "f.jar";
  testkit::spit(dest, "old");
  struct Case {
    const char* path;
    uint64_t limit;
    bool fits;
  } cases[] = {{"/sized", 4999, false}, {"/chunked", 4999, false}, {"/sized", 5000, true}, {"/chunked", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    const std::string url = srv.url(c.path);
    const std::string too_large = "HTTP-Fehler: " + body_too_large_text(url, c.limit);
    // The in-memory fetch and the streamed download must fail with the same text at the same
    // limit.
    EXPECT_EQ(error_of([&] { EXPECT_EQ(http_get_bytes(url, c.limit), body); }), c.fits ? "" : too_large);
    StreamOptions opts;
    opts.max_bytes = c.limit;
    EXPECT_EQ(error_of([&] { download_file_streaming(url, dest, std::nullopt, opts); }), c.fits ? "" : too_large);
    // On failure the old file content stays and no part file is left.
    EXPECT_EQ(testkit::slurp(dest), c.fits ? body : "old");
    EXPECT_TRUE(part_files(dir.path()).empty());
    // Restores "old" so each case starts from the same destination content.
    testkit::spit(dest, "old");
  }
  // Fixes the exact wording of the limit message, with the URL and the byte count.
  EXPECT_EQ(body_too_large_text("http://h/m.json", 4),
            "response body too large for url (http://h/m.json): more than 4 bytes");
}

// A download whose file cannot be written (at its creation, a write, the close or the final
// rename) fails with the system's error at once, without trying again, leaves no part file
// and keeps what the destination held; the one download and the group alike.
TEST(DownloadFailures, AFileThatCannotBeWrittenKeepsTheDestination) {
  FakeServer srv;
  // 3 << 20 bytes forces several writes, so the Write failure hits mid-body.
  const std::string body(3 << 20, 'b');  // past the file's own buffer: written in pieces
  srv.route("/obj", FakeResponse::bytes(body));
  const auto digest = std::make_pair(std::string("sha1"), sha1_hex(body));
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> ways = {
      {"streamed", [&](const fs::path& d) { download_file_streaming(srv.url("/obj"), d, digest); }},
      {"handed over", [&](const fs::path& d) { unkept_then_kept(srv.url("/obj"), d, digest); }},
      {"in a group",
       [&](const fs::path& d) {
         download_many({DownloadJob{srv.url("/obj"), d, digest}});
       }},
  };
  for (const auto& entry : ways) {
    // Named, not bound: a lambda cannot capture a structured binding before C++20 compilers catch up.
    const char* way = entry.first;
    const auto& download = entry.second;
    // Rename fails at the final move, after the body was fully written and checked.
    for (auto op : {testkit::FileOp::Create, testkit::FileOp::Write, testkit::FileOp::Close, testkit::FileOp::Rename}) {
      testkit::TempDir dir;
      const fs::path dest = dir.path() / "runtime.tar.gz";
      testkit::spit(dest, "old");
      srv.clear_log();
      {
        // Only file operations on names containing "runtime.tar.gz" fail, and only inside this
        // block.
        testkit::FailingFiles fail(op, "runtime.tar.gz");
        EXPECT_EQ(error_of([&] { download(dest); }), testkit::no_space_text()) << way << " " << file_op_name(op);
      }
      EXPECT_EQ(testkit::slurp(dest), "old") << way << " " << file_op_name(op);
      // Only the destination remains in the folder: no part file from the failed attempt.
      EXPECT_EQ(testkit::listing(dir.path()), std::vector<std::string>{"runtime.tar.gz"}) << way << " " << file_op_name(op);
      // Exactly one request per attempt: a local file error is not retried.
      EXPECT_EQ(srv.requests_to("/obj").size(), 1u) << way << " " << file_op_name(op) << ": not tried again";
    }
  }
}
