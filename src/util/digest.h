#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quor::util {

enum class DigestAlgo { Sha1, Sha256, Sha512, Md5 };

// "sha1", "sha256", "sha512", "md5", compared exactly (lower case); nullopt for any other name.
std::optional<DigestAlgo> digest_algo_from_name(std::string_view name);
const char* digest_algo_name(DigestAlgo a);

// Lower-case hexadecimal digests of the whole input.
std::string sha1_hex(std::string_view bytes);
std::string sha256_hex(std::string_view bytes);
std::string sha512_hex(std::string_view bytes);
std::string md5_hex(std::string_view bytes);
std::string digest_hex(DigestAlgo a, std::string_view bytes);

// Streaming digests of a file's content; memory stays flat whatever the size.
// Throws AppError(Io) when the file cannot be read.
std::string file_sha1_hex(const std::filesystem::path& p);
std::string file_sha256_hex(const std::filesystem::path& p);
std::string file_digest_hex(DigestAlgo a, const std::filesystem::path& p);

// Incremental digest: update() any number of times, then hex_final() once.
class Hasher {
 public:
  explicit Hasher(DigestAlgo a);
  ~Hasher();
  Hasher(Hasher&&) noexcept;
  Hasher& operator=(Hasher&&) noexcept;
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void update(const void* data, size_t len);
  void update(std::string_view s) { update(s.data(), s.size()); }
  std::string hex_final();
  DigestAlgo algo() const { return algo_; }

 private:
  DigestAlgo algo_;
  struct Ctx;
  std::unique_ptr<Ctx> ctx_;
};

}  // namespace quor::util
