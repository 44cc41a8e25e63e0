#include "util/digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "base/error.h"

namespace quor::util {

namespace {
const EVP_MD* md_of(DigestAlgo a) {
  switch (a) {
    case DigestAlgo::Sha1: return EVP_sha1();
    case DigestAlgo::Sha256: return EVP_sha256();
    case DigestAlgo::Sha512: return EVP_sha512();
    case DigestAlgo::Md5: return EVP_md5();
  }
  return EVP_sha256();
}

std::string to_hex(const unsigned char* d, unsigned n) {
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (unsigned i = 0; i < n; ++i) {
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
  EVP_MD_CTX* md = nullptr;
  ~Ctx() { EVP_MD_CTX_free(md); }
};

Hasher::Hasher(DigestAlgo a) : algo_(a), ctx_(std::make_unique<Ctx>()) {
  ctx_->md = EVP_MD_CTX_new();
  // Allocation failure is the only way these can fail; nothing sensible can go on then.
  if (!ctx_->md || EVP_DigestInit_ex(ctx_->md, md_of(a), nullptr) != 1) throw std::bad_alloc();
}
Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::update(const void* data, size_t len) {
  if (len) EVP_DigestUpdate(ctx_->md, data, len);
}

std::string Hasher::hex_final() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_DigestFinal_ex(ctx_->md, out, &n);
  return to_hex(out, n);
}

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
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw AppError::io(describe_errno(errno));
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Hasher h(a);
  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw AppError::io(describe_errno(err));
    }
    if (n == 0) break;
    h.update(buf.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return h.hex_final();
}

std::string file_sha1_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha1, p); }
std::string file_sha256_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha256, p); }
std::string file_sha512_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha512, p); }
std::string file_md5_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Md5, p); }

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
