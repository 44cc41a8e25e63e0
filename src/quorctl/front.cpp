// quorctl: what people and tests call. It answers the questions about itself (--list, --help)
// from a table compiled in when the command program was built, and hands every command over
// to quorctl-core beside it. The command program registers every module's commands (and on
// Linux links ICU and libcrypto in and opens libcurl, libarchive and libsecret only when a
// command needs them); this one needs only the C library, so asking the tool what it can do
// is as quick as starting any small program.
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/run_in_place.h"
#include "platform/update_swap.h"
#include "quorctl/usage.h"

namespace {

// Every command name, one per line in byte order, as quorctl-core --list printed it at build time.
constexpr char kCommandNames[] =
#include "command_names.inc"
    ;

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--no-wait") == 0) ++i;
  if (i >= argc) return quor::quorctl::usage();
  const char* name = argv[i];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) return quor::quorctl::usage(true);
  if (std::strcmp(name, "--list") == 0) {
    std::fwrite(kCommandNames, 1, sizeof kCommandNames - 1, stdout);
    return 0;
  }
  try {
    // Named like this program with its suffix, so ".exe" comes along where the system wants it.
    auto self = quor::platform::current_executable();
    auto core = self.parent_path() / ("quorctl-core" + self.extension().string());
    return quor::platform::run_in_place(core, argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorctl: cannot start the command program: %s\n", e.what());
    return 2;
  }
}
