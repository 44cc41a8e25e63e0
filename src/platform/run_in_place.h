#pragma once
#include <filesystem>

namespace quor::platform {

// Hands this process over to `program`, with this process's own arguments after the first.
// Linux replaces the process image (exec): the process id, signals, standard streams and exit
// status stay the caller's. Windows has no such call, so the program runs as a child on the
// same console and standard handles, in a job that ends it when this process ends (killed or
// not; what the program starts itself stays out of the job), and its exit code is returned.
// Returns only there; throws std::system_error when the program cannot be started.
int run_in_place(const std::filesystem::path& program, int argc, char** argv);

}  // namespace quor::platform
