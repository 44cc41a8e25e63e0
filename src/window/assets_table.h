#pragma once
#include <cstddef>

// The generated table behind assets.h (written by quor_embed at build time).
namespace quor::assets::detail {

struct Entry {
  const char* path;           // absolute key, e.g. "/assets/index-abc.js"
  const unsigned char* data;  // brotli-compressed bytes
  size_t size;                // compressed size
  size_t raw_size;            // size after decompression
};

extern const Entry kEntries[];  // sorted by path
extern const size_t kEntryCount;
extern const bool kPlaceholder;

}  // namespace quor::assets::detail
