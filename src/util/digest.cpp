#include "util/digest.h"

#include <memory>
#include <stdexcept>

#include "base/error.h"
#include "platform/file.h"
#include "platform/hash.h"
#include "util/text.h"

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

std::string Hasher::hex_final() { return hex_encode(ctx_->hash.finish()); }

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
  // One buffer per thread for every file it hashes: a fresh one per file is memory the system
  // must map and zero each time (a mod list hashes hundreds of jars), and the content is
  // overwritten by the read anyway. 256 KiB takes as few reads as a larger one would need.
  constexpr size_t kChunk = 256 * 1024;
  thread_local const auto buf = std::make_unique_for_overwrite<char[]>(kChunk);
  while (size_t n = file.read(buf.get(), kChunk, ec)) h.update(buf.get(), n);
  if (ec) throw AppError::io(ec);
  return h.hex_final();
}

std::string file_sha1_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha1, p); }
std::string file_sha256_hex(const std::filesystem::path& p) { return file_digest_hex(DigestAlgo::Sha256, p); }

}  // namespace quor::util
