#include <openssl/evp.h>

#include <new>

#include "platform/hash.h"
#ifdef QUOR_CRYPTO_SONAME
#include "platform/shared_library.h"
#endif

namespace quor::platform {

namespace {

// The few libcrypto functions a hash needs. Where the build opens libraries on demand
// (QUOR_CRYPTO_SONAME), libcrypto is opened at the first hash: linked in, its tables held
// some 27,000 pointers for the loader to relocate at every start of every command, most of
// which never hash anything. Otherwise they are the linked functions.
struct Crypto {
  decltype(&EVP_MD_fetch) md_fetch;
  decltype(&EVP_sha1) sha1;
  decltype(&EVP_sha256) sha256;
  decltype(&EVP_sha512) sha512;
  decltype(&EVP_md5) md5;
  decltype(&EVP_MD_CTX_new) ctx_new;
  decltype(&EVP_MD_CTX_free) ctx_free;
  decltype(&EVP_DigestInit_ex) init;
  decltype(&EVP_DigestUpdate) update;
  decltype(&EVP_DigestFinal_ex) final;
};

#ifdef QUOR_CRYPTO_SONAME
#define QUOR_CRYPTO_FN(name) shared_function<decltype(&(name))>(lib, #name)
#else
#define QUOR_CRYPTO_FN(name) &(name)
#endif

Crypto load_crypto() {
#ifdef QUOR_CRYPTO_SONAME
  const SharedLibrary& lib = open_shared_library(QUOR_CRYPTO_SONAME);
#endif
  return {QUOR_CRYPTO_FN(EVP_MD_fetch),      QUOR_CRYPTO_FN(EVP_sha1),          QUOR_CRYPTO_FN(EVP_sha256),
          QUOR_CRYPTO_FN(EVP_sha512),        QUOR_CRYPTO_FN(EVP_md5),           QUOR_CRYPTO_FN(EVP_MD_CTX_new),
          QUOR_CRYPTO_FN(EVP_MD_CTX_free),   QUOR_CRYPTO_FN(EVP_DigestInit_ex), QUOR_CRYPTO_FN(EVP_DigestUpdate),
          QUOR_CRYPTO_FN(EVP_DigestFinal_ex)};
}
#undef QUOR_CRYPTO_FN

const Crypto& crypto() {
  static const Crypto c = load_crypto();
  return c;
}

// Each algorithm is looked up in the library's providers once: starting a hash with the
// built-in description repeats that lookup (a locked search) on every hash, which shows
// when thousands of small downloads are each verified. Kept for the process's life.
const EVP_MD* fetched(const char* name, const EVP_MD* (*built_in)()) {
  const EVP_MD* md = crypto().md_fetch(nullptr, name, nullptr);
  return md ? md : built_in();
}

const EVP_MD* md_of(HashKind k) {
  switch (k) {
    case HashKind::Sha1: {
      static const EVP_MD* const md = fetched("SHA1", crypto().sha1);
      return md;
    }
    case HashKind::Sha256: break;
    case HashKind::Sha512: {
      static const EVP_MD* const md = fetched("SHA512", crypto().sha512);
      return md;
    }
    case HashKind::Md5: {
      static const EVP_MD* const md = fetched("MD5", crypto().md5);
      return md;
    }
  }
  static const EVP_MD* const sha256 = fetched("SHA256", crypto().sha256);
  return sha256;
}
}  // namespace

struct Hash::Impl {
  EVP_MD_CTX* md = nullptr;
  ~Impl() {
    if (md) crypto().ctx_free(md);
  }
};

Hash::Hash(HashKind kind) : impl_(std::make_unique<Impl>()) {
  check_hash_available();
  const EVP_MD* md = md_of(kind);
  impl_->md = crypto().ctx_new();
  // Allocation failure is the only way these can fail; nothing sensible can go on then.
  if (!impl_->md || crypto().init(impl_->md, md, nullptr) != 1) throw std::bad_alloc();
}
Hash::~Hash() = default;
Hash::Hash(Hash&&) noexcept = default;
Hash& Hash::operator=(Hash&&) noexcept = default;

void Hash::update(const void* data, size_t size) {
  if (size) crypto().update(impl_->md, data, size);
}

std::string Hash::finish() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  crypto().final(impl_->md, out, &n);
  return std::string(reinterpret_cast<const char*>(out), n);
}

}  // namespace quor::platform
