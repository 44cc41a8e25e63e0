#pragma once
#include <string>

namespace quor::platform {

// One argument quoted the way CommandLineToArgvW and the C runtime read it back (Windows).
std::wstring quote_arg(const std::wstring& s);

}  // namespace quor::platform
