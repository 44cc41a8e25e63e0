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

}  // namespace quor::platform
