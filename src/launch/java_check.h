#pragma once
#include <string>

#include "launch/java.h"

namespace quor::launch {

// probe_java_version, remembered in the meta cache by the executable's resolved path, size
// and modification time: a warm launch does not start a JVM just to read its version. A
// changed or replaced executable is probed again; a probe that timed out or could not start
// is not remembered.
JavaVersion checked_java_version(const std::string& java);

}  // namespace quor::launch
