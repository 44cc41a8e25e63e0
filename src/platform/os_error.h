#pragma once
#include <string>
#include <string_view>

namespace quor::platform {

// "No such file or directory (os error 2)": the system's message about a failed call with
// the code it reported, as every error text of the launcher shows one.
std::string os_error_text(std::string_view message, int code);

// The system's own description of one of its error codes (the codes std::system_category
// carries): strerror's text on Linux; on Windows the text Windows gives its codes, in the
// user's language ("The process cannot access the file because it is being used by another
// process" for 32, where the C library would say "Broken pipe").
std::string system_message(int code);

}  // namespace quor::platform
