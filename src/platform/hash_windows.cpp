/*
 * Implements Hash over Windows CNG. The constructor opens an algorithm provider for the kind,
 * reads its digest length and creates a hash object, and Impl owns all three. update feeds the
 * data in bounded chunks, and finish writes exactly the stored digest length into a string.
 */
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <new>

#include "platform/hash.h"

namespace quor::platform {

namespace {
const wchar_t* algorithm_of(HashKind k) {
  switch (k) {
    case HashKind::Sha1: return BCRYPT_SHA1_ALGORITHM;
    case HashKind::Sha256: return BCRYPT_SHA256_ALGORITHM;
    case HashKind::Sha512: return BCRYPT_SHA512_ALGORITHM;
    case HashKind::Md5: return BCRYPT_MD5_ALGORITHM;
  }
  // Reached only for a value outside the four enumerators, which then falls back to SHA-256.
  return BCRYPT_SHA256_ALGORITHM;
}
// NTSTATUS success and informational codes are non-negative, while warnings and errors have the
// high bit set.
bool ok(NTSTATUS s) { return s >= 0; }
}  // namespace

struct Hash::Impl {
  BCRYPT_ALG_HANDLE alg = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  // Digest length in bytes from BCRYPT_HASH_LENGTH, for example 32 for SHA-256; finish sizes its
  // output by it.
  DWORD size = 0;
  ~Impl() {
    if (hash) ::BCryptDestroyHash(hash);
    // The hash object is destroyed before the provider it was created from is closed.
    if (alg) ::BCryptCloseAlgorithmProvider(alg, 0);
  }
};

Hash::Hash(HashKind kind) : impl_(std::make_unique<Impl>()) {
  check_hash_available();
  DWORD got = 0;
  // The provider gives out its own hash object memory (Windows 7 and later); failing here
  // means the system has no memory left for it.
  if (!ok(::BCryptOpenAlgorithmProvider(&impl_->alg, algorithm_of(kind), nullptr, 0)) ||
      !ok(::BCryptGetProperty(impl_->alg, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&impl_->size), sizeof impl_->size,
                              &got, 0)) ||
      !ok(::BCryptCreateHash(impl_->alg, &impl_->hash, nullptr, 0, nullptr, 0, 0)))
    throw std::bad_alloc();
}
Hash::~Hash() = default;
Hash::Hash(Hash&&) noexcept = default;
Hash& Hash::operator=(Hash&&) noexcept = default;

void Hash::update(const void* data, size_t size) {
  auto* p = static_cast<PUCHAR>(const_cast<void*>(data));
  while (size > 0) {
    // BCryptHashData takes a ULONG length, so input goes in at most 1 GiB (1u << 30) per call; 3
    // GiB is fed as three calls.
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
    ::BCryptHashData(impl_->hash, p, chunk, 0);
    p += chunk;
    size -= chunk;
  }
}

std::string Hash::finish() {
  std::string out(impl_->size, '\0');
  ::BCryptFinishHash(impl_->hash, reinterpret_cast<PUCHAR>(out.data()), impl_->size, 0);
  return out;
}

}  // namespace quor::platform
