#include <openssl/evp.h>

#include <new>

#include "platform/hash.h"

namespace quor::platform {

namespace {
const EVP_MD* md_of(HashKind k) {
  switch (k) {
    case HashKind::Sha1: return EVP_sha1();
    case HashKind::Sha256: return EVP_sha256();
    case HashKind::Sha512: return EVP_sha512();
    case HashKind::Md5: return EVP_md5();
  }
  return EVP_sha256();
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
