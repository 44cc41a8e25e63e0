/*
 * "Denied" and 13 give "Denied (os error 13)".
 */
#include "platform/os_error.h"

namespace quor::platform {

std::string os_error_text(std::string_view message, int code) {
  return std::string(message) + " (os error " + std::to_string(code) + ")";
}

}  // namespace quor::platform
