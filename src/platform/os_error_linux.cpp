/*
 * Copies strerror's text at once, before another call can overwrite it.
 */
#include <cstring>

#include "platform/os_error.h"

namespace quor::platform {

std::string system_message(int code) { return std::strerror(code); }

}  // namespace quor::platform
