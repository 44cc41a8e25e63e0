/*
 * Converts UTF-8 text to UTF-16 in two passes: it measures the converted length first, then fills
 * a buffer of exactly that size.
 */
#include <windows.h>

#include "platform/wide_text.h"

namespace quor::platform {

std::wstring widen(const std::string& s) {
  if (s.empty()) return {};
  // A null buffer with size zero makes the call only count the wide characters the conversion
  // needs.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

}  // namespace quor::platform
