#include "util/digest.h"

#include <stdexcept>
#include <vector>

#include "base/error.h"
#include "platform/file.h"
#include "platform/hash.h"

namespace quor::util {

namespace {
platform::HashKind kind_of(DigestAlgo a) {
  switch (a) {
    case DigestAlgo::Sha1: return platform::HashKind::Sha1;
    case DigestAlgo::Sha256: return platform::HashKind::Sha256;
    case DigestAlgo::Sha512: return platform::HashKind::Sha512;
    case DigestAlgo::Md5: return platform::HashKind::Md5;
  }
  return platform::HashKind::Sha256;
}

std::string to_hex(const std::string& raw) {
  const auto* d = reinterpret_cast<const unsigned char*>(raw.data());
  const size_t n = raw.size();
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[d[i] >> 4];
    out[2 * i + 1] = digits[d[i] & 15];
  }
  return out;
}
}  // namespace

std::optional<DigestAlgo> digest_algo_from_name(std::string_view name) {
  if (name == "sha1") return DigestAlgo::Sha1;
  if (name == "sha256") return DigestAlgo::Sha256;
  if (name == "sha512") return DigestAlgo::Sha512;
  if (name == "md5") return DigestAlgo::Md5;
  return std::nullopt;
}

const char* digest_algo_name(DigestAlgo a) {
  switch (a) {
    case DigestAlgo::Sha1: return "sha1";
    case DigestAlgo::Sha256: return "sha256";
    case DigestAlgo::Sha512: return "sha512";
    case DigestAlgo::Md5: return "md5";
  }
  return "";
}

struct Hasher::Ctx {
  explicit Ctx(DigestAlgo a) : hash(kind_of(a)) {}
  platform::Hash hash;
};

Hasher::Hasher(DigestAlgo a) : algo_(a), ctx_(std::make_unique<Ctx>(a)) {}
Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::update(const void* data, size_t len) { ctx_->hash.update(data, len); }

std::string Hasher::hex_final() { return to_hex(ctx_->hash.finish()); }

std::string digest_hex(DigestAlgo a, std::string_view bytes) {
  Hasher h(a);
  h.update(bytes);
  return h.hex_final();
}

std::string sha1_hex(std::string_view b) { return digest_hex(DigestAlgo::Sha1, b); }
std::string sha256_hex(std::string_view b) { return digest_hex(DigestAlgo::Sha256, b); }
std::string sha512_hex(std::string_view b) { return digest_hex(DigestAlgo::Sha512, b); }
std::string md5_hex(std::string_view b) { return digest_hex(DigestAlgo::Md5, b); }

std::string file_digest_hex(DigestAlgo a, const std::filesystem::path& p) {
  std::error_code ec;
  platform::File file = platform::File::open_read(p, /*no_follow=*/false, ec);
  if (ec) throw AppError::io(ec);
  file.advise_sequential();
  Hasher h(a);
  std::vector<char> buf(1 << 20);
  while (size_t n = file.read(buf.data(), buf.size(), ec)) h.update(buf.data(), n);
  if (ec) throw AppError::io(ec);
  return h.hex_final();
}

std::string file_sha1_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha1, p); }
std::string file_sha256_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha256, p); }

bool digest_equal_ignore_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace quor::util
