/*
 * Writes generated files below one root folder through TreeWriter. Each relative path is split at
 * "/" and every part is checked before a full path is formed. Before any bytes are written, claim
 * records the path, folded to ASCII lower case, with its owner. A second element writing the same
 * path, even in another case, stops the run, and the message names both owners. Counters add up
 * the files and bytes once a write or copy has succeeded.
 */
#include "kilngen/output.h"

#include <cerrno>

#include "base/error.h"
#include "base/fileio.h"
#include "platform/file.h"
#include "util/text.h"

namespace quor::kilngen {

namespace fs = std::filesystem;

// An error number of 0 is reported as EIO, so the message always describes a failure.
std::string system_message(int err) { return describe_errno(err == 0 ? EIO : err); }

namespace {

std::string fold(std::string_view rel) {
  // Windows folders ignore ASCII case: two names differing only in case are one file there.
  return util::lower_ascii(rel);
}

}  // namespace

fs::path TreeWriter::full(std::string_view rel) const { return root_ / base::utf8_path(rel); }

// Looping while start <= size also checks the empty part that a leading, trailing or doubled "/"
// produces.
fs::path TreeWriter::checked(std::string_view rel, std::string_view fail_prefix) const {
  size_t start = 0;
  while (start <= rel.size()) {
    auto pos = rel.find('/', start);
    auto part = rel.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    if (!base::is_safe_file_name(part))
      throw AppError::other(std::string(fail_prefix) + "unsafe file name '" + std::string(rel) + "'");
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return full(rel);
}

void TreeWriter::make_dirs(std::string_view rel, std::string_view fail_prefix) const {
  auto p = checked(rel, fail_prefix);
  if (auto ec = platform::make_directories(p)) throw AppError::other(std::string(fail_prefix) + describe_error(ec));
}

void TreeWriter::claim(std::string_view rel, std::string_view owner) {
  auto [it, fresh] = owners_.emplace(fold(rel), std::string(owner));
  if (!fresh)
    throw AppError::other("Failed to generate: " + std::string(owner) + " and " + it->second + " would both write " +
                          std::string(rel) + "; give one of them another name");
}

// The claim comes before the file is created, so a collision throws before the first owner's file
// is replaced. Each step after create runs only if the one before succeeded, and the first error
// is the one reported.
void TreeWriter::write(std::string_view rel, std::string_view bytes, std::string_view fail_prefix, std::string_view owner) {
  auto p = checked(rel, fail_prefix);
  claim(rel, owner);
  std::error_code ec;
  platform::File out = platform::File::create(p, {}, ec);
  if (!ec) ec = out.write_all(bytes.data(), bytes.size());
  if (!ec) ec = out.close();
  if (ec) throw AppError::other(std::string(fail_prefix) + describe_error(ec));
  bytes_ += bytes.size();
  ++files_;
}

void TreeWriter::copy_in(const fs::path& from, std::string_view rel, std::string_view fail_prefix, std::string_view owner) {
  auto p = checked(rel, fail_prefix);
  claim(rel, owner);
  if (auto ec = platform::copy_file_bytes(from, p)) throw AppError::other(std::string(fail_prefix) + describe_error(ec));
  std::error_code ec;
  ++files_;
  bytes_ += fs::file_size(p, ec);
}

}  // namespace quor::kilngen
