#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/text.h"

namespace quor::util {

// FNV-1a over 64 bits: a stable name or stamp for inputs that are not secret, where a collision
// costs no more than work done again. Unlike a SHA digest it needs no crypto library, whose
// loading and set-up cost more than a quick command's whole work.
class Fingerprint {
 public:
  void mix(const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  }
  // With its terminator, so names cannot run together.
  void mix_name(const std::string& name) { mix(name.data(), name.size() + 1); }
  template <class T>
  void mix_value(const T& v) {
    mix(&v, sizeof v);
  }
  // Sixteen lower-case hex digits.
  std::string hex() const {
    std::string big_endian(8, '\0');
    for (size_t i = 0; i < 8; ++i) big_endian[i] = static_cast<char>(h_ >> (56 - 8 * i));
    return hex_encode(big_endian);
  }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace quor::util
