#pragma once
#include <string>
#include <vector>

// POSIX systems only: the one way this layer starts a program it does not wait for.
namespace quor::platform {

// Starts args[0] with these arguments, never through a shell, in a session of its own with
// standard input from /dev/null (and its output too when `quiet`). `search_path` looks the
// program up in PATH. A background thread reaps it, so no zombie stays behind. Answers 0,
// or the error number of a start that failed (a failed exec included).
int spawn_detached(std::vector<std::string> args, bool search_path, bool quiet);

}  // namespace quor::platform
