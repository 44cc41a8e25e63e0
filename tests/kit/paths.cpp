// The one test object that holds the clone's folders (see paths.h); it is compiled again in
// each clone, which costs next to nothing.
#include "kit/paths.h"

namespace quor::testkit {
const char* source_dir() { return QUOR_KIT_SOURCE_DIR; }
const char* build_dir() { return QUOR_KIT_BUILD_DIR; }
}  // namespace quor::testkit
