#include <openssl/evp.h>

#include <new>

#include "platform/hash.h"

namespace quor::platform {

namespace {
// Each algorithm is looked up in the library's providers once: starting a hash with the
// built-in description repeats that lookup (a locked search) on every hash, which shows
// when thousands of small downloads are each verified. Kept for the process's life.
const EVP_MD* fetched(const char* name, const EVP_MD* built_in) {
  const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
  return md ? md : built_in;
}

const EVP_MD* md_of(HashKind k) {
  switch (k) {
    case HashKind::Sha1: {
      static const EVP_MD* const md = fetched("SHA1", EVP_sha1());
      return md;
    }
    case HashKind::Sha256: break;
    case HashKind::Sha512: {
      static const EVP_MD* const md = fetched("SHA512", EVP_sha512());
      return md;
    }
    case HashKind::Md5: {
      static const EVP_MD* const md = fetched("MD5", EVP_md5());
      return md;
    }
  }
  static const EVP_MD* const sha256 = fetched("SHA256", EVP_sha256());
  return sha256;
}
}  // namespace

struct Hash::Impl {
  EVP_MD_CTX* md = nullptr;
  ~Impl() { EVP_MD_CTX_free(md); }
};

Hash::Hash(HashKind kind) : impl_(std::make_unique<Impl>()) {
  impl_->md = EVP_MD_CTX_new();
  // Allocation failure is the only way these can fail; nothing sensible can go on then.
  if (!impl_->md || EVP_DigestInit_ex(impl_->md, md_of(kind), nullptr) != 1) throw std::bad_alloc();
}
Hash::~Hash() = default;
Hash::Hash(Hash&&) noexcept = default;
Hash& Hash::operator=(Hash&&) noexcept = default;

void Hash::update(const void* data, size_t size) {
  if (size) EVP_DigestUpdate(impl_->md, data, size);
}

std::string Hash::finish() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_DigestFinal_ex(impl_->md, out, &n);
  return std::string(reinterpret_cast<const char*>(out), n);
}

}  // namespace quor::platform
