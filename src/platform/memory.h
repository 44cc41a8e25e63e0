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

// For a program that runs one command and ends: every thread allocates from one heap. The C
// library otherwise gives each new thread a heap of its own, grown page by page with a system
// call each time, so memory freed by the thread that read a file is not reused by the one that
// writes the answer; and blocks of megabytes freed stay with the heap for the next one rather
// than going back to the system. Call before the program starts a thread.
void share_one_heap();

}  // namespace quor::platform
