#pragma once
#include <cstddef>
#include <string>

namespace quor::platform {

// Grows `text`'s room to at least `size` bytes (its content unchanged), asking the system to
// back a block that large with large pages where it offers them. Tens of megabytes of fresh
// memory are otherwise faulted in one small page at a time, and on virtual machines those
// faults cost more than the work done with the bytes (a studio document received and decoded
// took longer than writing it to the disk).
void reserve_large(std::string& text, size_t size);

}  // namespace quor::platform
