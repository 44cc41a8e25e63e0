#include "platform/memory.h"

namespace quor::platform {

// Large pages on Windows need a privilege a player's account does not hold: the room alone.
void reserve_large(std::string& text, size_t size) { text.reserve(size); }

// The process heap is already one for every thread.
void share_one_heap() {}

}  // namespace quor::platform
