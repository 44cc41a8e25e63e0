#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quor::platform {

// The user's home folder ($HOME on Linux, the profile folder on Windows); empty when unknown.
std::filesystem::path home_dir();

// The system's folder for temporary files: $TMPDIR as it is (else "/tmp") on Linux, the
// user's temporary folder on Windows. It need not exist.
std::filesystem::path temp_dir();

// This program's arguments as UTF-8, the program's own name first. On Windows they are read
// from the UTF-16 command line: the C runtime's `argv` holds them in the ANSI code page,
// where "Jörg" may still fit but "山田" does not. Elsewhere `argv` as it is.
std::vector<std::string> program_arguments(int argc, char** argv);

// The OS name as version rules and natives classifiers spell it: "windows", "linux", "osx".
const char* os_name();
// The processor architecture as rules spell it: "x86_64", "x86", "arm64", ...
const char* os_arch();

// Physical memory not in use and not needed by the system right now, in bytes; none when
// the system cannot say.
std::optional<uint64_t> available_memory_bytes();

// How many files (sockets and pipes among them) this process may hold open at once; none where
// the system sets no such number per process.
std::optional<uint64_t> open_file_limit();

// Writing to a socket or pipe whose reader went away becomes an error from the write instead of
// a signal that ends the process. Process-wide and idempotent; children started through this
// layer get the default disposition back. No-op where the OS has no such signal.
void ignore_broken_pipe();

// Names the system's time zone in the environment (TZ) when nothing names it yet and the
// system's zone is a link into the zone database. Without a name, every local-time conversion
// looks at the zone file again: the archive library converts each zip entry's time, so a pack
// of 70,000 files cost 140,000 file look-ups. Children inherit the name, which means the same
// zone to them. Call at the start of the program, before any thread runs (it changes the
// environment). No-op where the OS keeps its zone elsewhere.
void name_time_zone();

}  // namespace quor::platform
