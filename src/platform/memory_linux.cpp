#include <malloc.h>
#include <sys/mman.h>

#include <memory>

#include "platform/memory.h"

namespace quor::platform {

namespace {
constexpr size_t kLargePage = size_t{2} << 20;
}  // namespace

void reserve_large(std::string& text, size_t size) {
  text.reserve(size);
  // Only whole large pages inside the block can be advised; a block smaller than a few of
  // them gains nothing worth a system call.
  void* first = text.data();
  size_t room = text.capacity();
  if (!std::align(kLargePage, 2 * kLargePage, first, room)) return;
  // Advice only: where the system refuses (large pages switched off), the block is filled
  // page by page as before, so the answer is not looked at.
  (void)::madvise(first, room / kLargePage * kLargePage, MADV_HUGEPAGE);
}

void share_one_heap() {
  // A tuning only: where the C library refuses, each thread keeps its own heap as before.
  (void)::mallopt(M_ARENA_MAX, 1);
}

}  // namespace quor::platform
