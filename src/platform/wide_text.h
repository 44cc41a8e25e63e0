#pragma once
#include <string>

namespace quor::platform {

// UTF-8 as the UTF-16 the system's wide-character calls take (Windows). An ill-formed
// sequence becomes U+FFFD, the system's own conversion.
std::wstring widen(const std::string& s);

}  // namespace quor::platform
