#include "kilngen/output.h"

#include <cerrno>
#include <fstream>

#include "base/error.h"
#include "base/fileio.h"
#include "util/text.h"

namespace quor::kilngen {

namespace fs = std::filesystem;

std::string system_message(int err) { return describe_errno(err == 0 ? EIO : err); }

namespace {

std::string fold(std::string_view rel) {
  // Windows folders ignore ASCII case: two names differing only in case are one file there.
  return util::lower_ascii(rel);
}

}  // namespace

fs::path TreeWriter::full(std::string_view rel) const { return root_ / base::utf8_path(rel); }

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
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) throw AppError::other(std::string(fail_prefix) + system_message(ec.value()));
}

void TreeWriter::claim(std::string_view rel, std::string_view owner) {
  auto [it, fresh] = owners_.emplace(fold(rel), std::string(owner));
  if (!fresh)
    throw AppError::other("Failed to generate: " + std::string(owner) + " and " + it->second + " would both write " +
                          std::string(rel) + "; give one of them another name");
}

void TreeWriter::write(std::string_view rel, std::string_view bytes, std::string_view fail_prefix, std::string_view owner) {
  auto p = checked(rel, fail_prefix);
  claim(rel, owner);
  errno = 0;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) throw AppError::other(std::string(fail_prefix) + system_message(errno));
  bytes_ += bytes.size();
  ++files_;
}

void TreeWriter::copy_in(const fs::path& from, std::string_view rel, std::string_view fail_prefix, std::string_view owner) {
  auto p = checked(rel, fail_prefix);
  claim(rel, owner);
  std::error_code ec;
  fs::copy_file(from, p, fs::copy_options::overwrite_existing, ec);
  if (ec) throw AppError::other(std::string(fail_prefix) + system_message(ec.value()));
  ++files_;
  bytes_ += fs::file_size(p, ec);
}

}  // namespace quor::kilngen
