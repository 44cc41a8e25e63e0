#include "platform/temp_file.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/random.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".tmp-";
// Room for the marker, the numbers and a suffix within the 255 bytes a name may have.
constexpr size_t kMaxBaseBytes = 100;

// The start of the final name, cut at a character boundary (a UTF-8 lead byte).
std::string name_base(const fs::path& target) {
  auto u8 = target.filename().u8string();
  std::string name(u8.begin(), u8.end());
  if (name.size() <= kMaxBaseBytes) return name;
  size_t cut = kMaxBaseBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

std::string unique_part() {
  static std::atomic<uint64_t> counter{0};
  thread_local std::mt19937_64 rng = [] {
    uint64_t seed = 0;
    random_bytes(&seed, sizeof seed);
    return std::mt19937_64(seed);
  }();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lu-%llu-%08llx", static_cast<unsigned long>(current_process_id()),
                static_cast<unsigned long long>(counter++), static_cast<unsigned long long>(rng() & 0xffffffffu));
  return buf;
}

fs::path from_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

}  // namespace

fs::path temp_path_for(const fs::path& target, std::string_view suffix) {
  std::string name = "." + name_base(target) + std::string(kMarker) + unique_part() + std::string(suffix);
  return target.parent_path() / from_utf8(name);
}

uint32_t temp_name_owner(std::string_view name) {
  // Also the names of older builds ("NAME.tmp-PID-COUNTER-DIGITS", not hidden), so their
  // leftovers are swept too.
  const size_t at = name.rfind(kMarker);
  if (at == std::string_view::npos || at == 0) return 0;
  std::string_view rest = name.substr(at + kMarker.size());
  // PID "-" COUNTER "-" HEX, then the end or a suffix starting with ".".
  uint64_t pid = 0;
  size_t i = 0, digits = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits < 10; ++i, ++digits)
    pid = pid * 10 + static_cast<uint64_t>(rest[i] - '0');
  if (digits == 0 || i >= rest.size() || rest[i] != '-' || pid == 0 || pid > 0xFFFFFFFFull) return 0;
  size_t counter_digits = 0;
  for (++i; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) ++counter_digits;
  if (counter_digits == 0 || i >= rest.size() || rest[i] != '-') return 0;
  size_t hex = 0;
  for (++i; i < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i])); ++i) ++hex;
  if (hex == 0 || hex > 16 || (i < rest.size() && rest[i] != '.')) return 0;
  return static_cast<uint32_t>(pid);
}

TempFile::~TempFile() { discard(); }

TempFile::TempFile(TempFile&& other) noexcept
    : file_(std::move(other.file_)), path_(std::exchange(other.path_, fs::path())), claim_(std::move(other.claim_)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    discard();
    file_ = std::move(other.file_);
    path_ = std::exchange(other.path_, fs::path());
    claim_ = std::move(other.claim_);
  }
  return *this;
}

TempFile TempFile::create(const fs::path& target, std::string_view suffix, std::error_code& ec,
                          const File::CreateOptions& opts) {
  File::CreateOptions how = opts;
  how.exclusive = true;
  how.no_follow = true;
  // A name already taken (a leftover that happens to match) is simply passed over.
  for (int attempt = 0; attempt < 16; ++attempt) {
    TempFile t;
    fs::path p = temp_path_for(target, suffix);
    t.file_ = File::create(p, how, ec);
    if (ec == std::errc::file_exists) continue;
    if (ec) return {};
    std::error_code claimed;
    t.claim_ = WriterClaim::take(p, claimed);
    // A sweep that came between the creation and the claim holds the file and removes it:
    // this name is lost, another is taken. A file system without locks leaves the file
    // unclaimed, guarded by the process id in its name alone.
    if (claimed == std::errc::resource_unavailable_try_again || claimed == std::errc::no_such_file_or_directory) {
      t.file_ = File();
      continue;
    }
    t.path_ = std::move(p);
    return t;
  }
  if (!ec) ec = std::make_error_code(std::errc::file_exists);
  return {};
}

std::error_code TempFile::close_for_keeping(bool sync) {
  std::error_code ec = sync ? file_.sync() : std::error_code();
  std::error_code closed = file_.close();
  return ec ? ec : closed;
}

std::error_code TempFile::settle(std::error_code ec) {
  if (ec) {
    discard();
    return ec;
  }
  path_.clear();
  claim_.release();
  return {};
}

std::error_code TempFile::keep(const fs::path& target, bool sync) {
  std::error_code ec = close_for_keeping(sync);
  if (!ec) ec = replace_file(path_, target);
  return settle(ec);
}

std::error_code TempFile::keep_new(const fs::path& target) {
  std::error_code ec = close_for_keeping(false);
  if (!ec) ec = rename_no_replace(path_, target);
  return settle(ec);
}

fs::path TempFile::release(std::error_code& ec) {
  ec = close_for_keeping(false);
  if (ec) {
    discard();
    return {};
  }
  claim_.release();  // the caller's file now; it removes it when done
  return std::exchange(path_, fs::path());
}

void TempFile::discard() {
  file_ = File();  // dropped unflushed: nothing of it is wanted
  if (!path_.empty())
    remove_file(std::exchange(path_, fs::path()));  // a leftover is swept by the next clean-up of the folder
  claim_.release();
}

std::error_code copy_file_whole(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  File in = File::open_regular(from, ec);
  if (ec) return ec;
  TempFile out = TempFile::create(to, "", ec);
  if (ec) return ec;
  std::vector<char> buf(1 << 18);
  for (;;) {
    const size_t n = in.read(buf.data(), buf.size(), ec);
    if (ec) return ec;  // the temporary file goes with `out`
    if (n == 0) break;
    if ((ec = out.file().write(buf.data(), n))) return ec;
  }
  return out.keep(to);
}

}  // namespace quor::platform
