#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace quor::platform {

enum class HashKind { Sha1, Sha256, Sha512, Md5 };

// An incremental message digest from the system's crypto provider (OpenSSL's libcrypto on
// Linux, CNG on Windows). update() any number of times, then finish() once for the raw digest
// bytes. Throws std::bad_alloc when the provider cannot set one up, and std::runtime_error
// when a provider opened on first use cannot be loaded.
class Hash {
 public:
  explicit Hash(HashKind kind);
  ~Hash();
  Hash(Hash&&) noexcept;
  Hash& operator=(Hash&&) noexcept;
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  void update(const void* data, size_t size);
  std::string finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The seam through which tests make digests unavailable, as on a system whose crypto provider
// cannot be loaded: while one of these lives, every Hash started, on any thread, throws the
// std::runtime_error a failed load throws. With none alive (every run but a test's) the
// question costs one atomic load.
class ScopedHashUnavailable {
 public:
  ScopedHashUnavailable();
  ~ScopedHashUnavailable();
  ScopedHashUnavailable(const ScopedHashUnavailable&) = delete;
  ScopedHashUnavailable& operator=(const ScopedHashUnavailable&) = delete;
};

// Throws as above while a ScopedHashUnavailable lives; asked by every Hash as it starts.
void check_hash_available();

}  // namespace quor::platform
