#include <malloc.h>
#include <sys/mman.h>

#include <memory>

#include "platform/memory.h"

// A sanitizer's allocator takes the place of the C library's: it ignores these tunings and
// treats each block as fresh memory with a shadow of its own, so growing the heap up front
// only costs there (it doubled each command's start under ThreadSanitizer).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOR_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUOR_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifndef QUOR_SANITIZER_ALLOCATOR
#define QUOR_SANITIZER_ALLOCATOR 0
#endif

namespace quor::platform {

namespace {
constexpr size_t kLargePage = size_t{2} << 20;
constexpr int kHeldBlocks = 32 << 20;
constexpr size_t kLargeHeap = size_t{64} << 20;
constexpr size_t kHeapStep = size_t{16} << 20;  // under the mmap threshold: taken from the heap itself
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
  if (QUOR_SANITIZER_ALLOCATOR) return;
  // Tunings only: where the C library refuses one, memory is handed out as before.
  (void)::mallopt(M_ARENA_MAX, 1);
  // Blocks up to tens of megabytes (a file read whole, the answer written from it) come from
  // that heap and stay there when freed, so the next such block reuses pages already faulted in
  // instead of mapping fresh ones; the program ends soon and returns everything then.
  (void)::mallopt(M_MMAP_THRESHOLD, kHeldBlocks);
  (void)::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kLargeHeap + 2 * kHeldBlocks));
  // The heap's next megabytes are grown at once and advised onto large pages: a command that
  // reads a file of megabytes and answers as much (a mod list with its icons) would otherwise
  // fault them in a small page at a time, and on virtual machines each such fault costs
  // microseconds. Nothing is touched here, and the block stays with the heap when freed.
  void* blocks[kLargeHeap / kHeapStep] = {};
  for (void*& block : blocks) {
    block = ::malloc(kHeapStep);
    if (!block) break;
    void* first = block;
    size_t room = kHeapStep;
    if (std::align(kLargePage, kLargePage, first, room))
      (void)::madvise(first, room / kLargePage * kLargePage, MADV_HUGEPAGE);
  }
  for (void* block : blocks) ::free(block);
}

}  // namespace quor::platform
