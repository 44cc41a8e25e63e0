#include <atomic>
#include <cstdio>
#include <random>

#include "base/fileio.h"
#include "platform/os.h"
#include "util/http_internal.h"
#include "util/text.h"

// Downloads into files: a part file of its own per try, hashed while it is written, renamed
// onto its destination only once verified; and the single streamed download with retries.
namespace quor::util {

namespace http_internal {

namespace {

std::string unique_token() {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 rng{std::random_device{}()};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%llu-%04llx", static_cast<int>(platform::current_process_id()),
                static_cast<unsigned long long>(counter++), static_cast<unsigned long long>(rng() & 0xffff));
  return buf;
}

AppError mismatch(const fs::path& dest, const std::string& expected, const std::string& got) {
  return AppError::hash_mismatch(base::path_utf8(dest) + " (erwartet " + quote_remote(expected) + ", erhalten " + got + ")");
}

void rename_onto(const fs::path& from, const fs::path& to) {
  if (auto ec = platform::replace_file(from, to)) throw AppError::io(ec);
}

}  // namespace

fs::path unique_part_path(const fs::path& dest) {
  fs::path p = dest.parent_path() / (dest.stem().string() + "." + unique_token() + ".part");
  return p;
}

void ensure_parent(const fs::path& dest) {
  if (!dest.has_parent_path()) return;
  std::error_code ec;
  fs::create_directories(dest.parent_path(), ec);
  if (ec) throw AppError::io(ec);
}

std::optional<DigestAlgo> checked_algo(const fs::path& dest, const ExpectedDigest& expected) {
  if (!expected || expected->second.empty()) return std::nullopt;
  auto algo = digest_algo_from_name(expected->first);
  if (!algo)
    throw AppError::hash_mismatch(base::path_utf8(dest) + " (unbekannter Hash-Algorithmus \"" + expected->first + "\")");
  return algo;
}

void remove_quietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

Outcome settle_error(std::exception_ptr& error, Outcome kind) {
  error = std::current_exception();
  return kind;
}

std::optional<Outcome> failing_status(long status, const std::string& final_url, const HttpHeaders& headers,
                                      std::exception_ptr& error, std::optional<Ms>& asked) {
  if (status < 400 || status > 599) return std::nullopt;
  asked = retry_after(headers);
  error = std::make_exception_ptr(AppError::http(status_error_text(status, final_url)));
  return status_outcome(status);
}

Outcome install_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected, std::optional<DigestAlgo> algo,
                     std::exception_ptr& error) {
  sink.close_file();
  if (algo) {
    std::string got = sink.digest();
    if (!equal_ignoring_ascii_case(got, expected->second)) {
      error = std::make_exception_ptr(mismatch(dest, expected->second, got));
      return Outcome::Mismatch;
    }
  }
  rename_onto(sink.part(), dest);
  sink.keep();
  return Outcome::Ok;
}

}  // namespace http_internal

namespace {

using namespace http_internal;

// One try of a streamed download into a part file of its own, renamed onto dest once
// verified; the sink removes the file on every other way out, so a later try starts clean.
Outcome stream_once(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                    std::optional<DigestAlgo> algo, const StreamOptions& opts, bool fresh, std::exception_ptr& error,
                    std::optional<Ms>& asked) {
  Attempt attempt;
  attempt.fresh = fresh;
  try {
    FileSink sink(unique_part_path(dest), algo, &opts, BodyLimit(url, opts.max_bytes));
    HttpRequest req;
    req.url = url;
    req.cancel = opts.cancel;
    HttpResponse resp = perform(req, sink, &attempt);
    if (auto failed = failing_status(resp.status, resp.final_url, resp.headers, error, asked)) return *failed;
    return install_body(sink, dest, expected, algo, error);
  } catch (...) {
    return settle_error(error, attempt.transient ? Outcome::Transient : Outcome::Final);
  }
}

}  // namespace

void download_file_streaming(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                             const StreamOptions& opts) {
  auto algo = checked_algo(dest, expected);
  ensure_parent(dest);
  RetryBudget budget(RetryTimes{});
  bool fresh = false;
  for (;;) {
    std::exception_ptr error;
    std::optional<Ms> asked;
    Outcome o = stream_once(url, dest, expected, algo, opts, fresh, error, asked);
    if (o == Outcome::Ok) return;
    auto retry = opts.retry ? budget.next(o, asked) : std::nullopt;
    if (!retry) std::rethrow_exception(error);
    fresh = retry->fresh;
    wait_unless_cancelled(retry->wait, opts.cancel);
  }
}

}  // namespace quor::util
