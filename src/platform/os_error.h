#pragma once
#include <string>
#include <string_view>

namespace quor::platform {

// "No such file or directory (os error 2)": the system's message about a failed call with
// the code it reported, as every error text of the launcher shows one.
std::string os_error_text(std::string_view message, int code);

}  // namespace quor::platform
