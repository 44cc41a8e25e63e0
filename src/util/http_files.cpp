/*
 * Streams a URL's body into a part file of its own beside the destination through FileSink, which
 * hashes each piece as it is written, then checks the digest and either renames the file onto the
 * destination or hands it back unkept. stream_with_retries resolves the digest algorithm and
 * creates the parent folder once. It then loops over stream_once, which turns each try into an
 * Outcome, a stored exception and any Retry-After the server sent. RetryBudget decides whether and
 * when another try follows; otherwise the stored error is rethrown.
 */
#include "base/failure.h"
#include "base/fileio.h"
#include "util/http_internal.h"
#include "util/text.h"

// Downloads into files: a part file of its own per try, hashed while it is written, renamed
// onto its destination only once verified; and the single streamed download with retries.
namespace quor::util {

namespace http_internal {

namespace {

AppError mismatch(const fs::path& dest, const std::string& expected, const std::string& got) {
  return AppError::hash_mismatch(base::path_utf8(dest) + " (erwartet " + quote_remote(expected) + ", erhalten " + got + ")");
}

}  // namespace

void ensure_parent(const fs::path& dest) {
  if (!dest.has_parent_path()) return;
  if (auto ec = platform::make_directories(dest.parent_path())) throw AppError::io(ec);
}

std::optional<DigestAlgo> checked_algo(const fs::path& dest, const ExpectedDigest& expected) {
  // No expectation, or an empty digest, means no hashing: nullopt leaves the sink without a hasher
  // and verify_body skips the comparison.
  if (!expected || expected->second.empty()) return std::nullopt;
  auto algo = digest_algo_from_name(expected->first);
  // Thrown before any transfer starts, so an unknown algorithm name is never retried.
  if (!algo)
    throw AppError::hash_mismatch(base::path_utf8(dest) + " (unbekannter Hash-Algorithmus \"" + expected->first + "\")");
  return algo;
}

void remove_quietly(const fs::path& p) {
  ignore_error("what is left is swept with the folder's stale temporary files", platform::remove_file(p));
}

// Only meaningful inside a catch block, since it captures the exception in flight.
Outcome settle_error(std::exception_ptr& error, Outcome kind) {
  error = std::current_exception();
  return kind;
}

std::optional<Outcome> failing_status(long status, const std::string& final_url, const HttpHeaders& headers,
                                      std::exception_ptr& error, std::optional<Ms>& asked) {
  // Statuses outside 400 to 599, such as 200, give nullopt and the body goes on to verification.
  if (status < 400 || status > 599) return std::nullopt;
  asked = retry_after(headers);
  error = std::make_exception_ptr(AppError::http(status_error_text(status, final_url)));
  return status_outcome(status);
}

Outcome verify_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected, std::optional<DigestAlgo> algo,
                    std::exception_ptr& error) {
  // Opens the part file if no byte arrived, so an empty body is still hashed, compared and kept as
  // an empty file.
  sink.finish_body();
  if (algo) {
    std::string got = sink.digest();
    // Case is ignored, so a digest given in upper-case hex still matches.
    if (!equal_ignoring_ascii_case(got, expected->second)) {
      error = std::make_exception_ptr(mismatch(dest, expected->second, got));
      return Outcome::Mismatch;
    }
  }
  return Outcome::Ok;
}

Outcome install_body(FileSink& sink, const fs::path& dest, const ExpectedDigest& expected, std::optional<DigestAlgo> algo,
                     std::exception_ptr& error) {
  Outcome o = verify_body(sink, dest, expected, algo, error);
  if (o == Outcome::Ok) sink.keep();
  return o;
}

}  // namespace http_internal

namespace {

using namespace http_internal;

// One try of a streamed download into a part file of its own, renamed onto dest once
// verified, or handed to `verified` unkept when the caller asks for it; the sink removes the
// file on every other way out, so a later try starts clean.
Outcome stream_once(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                    std::optional<DigestAlgo> algo, const StreamOptions& opts, bool fresh, std::exception_ptr& error,
                    std::optional<Ms>& asked, platform::TempFile* verified) {
  Attempt attempt;
  attempt.fresh = fresh;
  try {
    FileSink sink(dest, algo, &opts, BodyLimit(url, opts.max_bytes));
    HttpRequest req;
    req.url = url;
    req.cancel = opts.cancel;
    HttpResponse resp = perform(req, sink, &attempt);
    // FileSink::begin opens no file for a status of 400 or more, so a failing status leaves
    // nothing to remove.
    if (auto failed = failing_status(resp.status, resp.final_url, resp.headers, error, asked)) return *failed;
    if (!verified) return install_body(sink, dest, expected, algo, error);
    Outcome o = verify_body(sink, dest, expected, algo, error);
    // take() moves the part file out, so the sink's destructor no longer discards it.
    if (o == Outcome::Ok) *verified = sink.take();
    return o;
  } catch (...) {
    // Attempt lives outside the try block so perform's transient flag survives the throw; a
    // failure in keep() or in opening the part file counts as Transient only if perform set that
    // flag.
    return settle_error(error, attempt.transient ? Outcome::Transient : Outcome::Final);
  }
}

void stream_with_retries(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                         const StreamOptions& opts, platform::TempFile* verified) {
  auto algo = checked_algo(dest, expected);
  ensure_parent(dest);
  RetryBudget budget(RetryTimes{});
  // The first try may reuse a connection; later ones follow retry->fresh, which RetryBudget sets
  // only after a digest mismatch.
  bool fresh = false;
  for (;;) {
    std::exception_ptr error;
    std::optional<Ms> asked;
    Outcome o = stream_once(url, dest, expected, algo, opts, fresh, error, asked, verified);
    if (o == Outcome::Ok) return;
    // With opts.retry false, the first failure is rethrown. With retries, transient failures wait
    // 500, 1000 and 2000 ms, or longer when Retry-After asks (capped at 60000). A fourth transient
    // failure, or a second mismatch, rethrows.
    auto retry = opts.retry ? budget.next(o, asked) : std::nullopt;
    if (!retry) std::rethrow_exception(error);
    fresh = retry->fresh;
    wait_unless_cancelled(retry->wait, opts.cancel);
  }
}

}  // namespace

void download_file_streaming(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                             const StreamOptions& opts) {
  stream_with_retries(url, dest, expected, opts, nullptr);
}

platform::TempFile download_unkept(const std::string& url, const fs::path& dest, const ExpectedDigest& expected,
                                   const StreamOptions& opts) {
  // Filled only when a try ends Ok; on every other way out the exception leaves before this
  // return.
  platform::TempFile verified;
  stream_with_retries(url, dest, expected, opts, &verified);
  return verified;
}

}  // namespace quor::util
