#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/run_in_place.h"

namespace quor::platform {

int run_in_place(const std::filesystem::path& program, int argc, char** argv) {
  std::vector<char*> args;
  args.push_back(const_cast<char*>(program.c_str()));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  // An ignored signal stays ignored across exec; the new program starts with the default.
  ::signal(SIGPIPE, SIG_DFL);
  ::execv(program.c_str(), args.data());
  throw std::system_error(errno, std::generic_category(), "exec " + program.string());
}

}  // namespace quor::platform
