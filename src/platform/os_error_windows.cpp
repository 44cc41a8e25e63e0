#include <windows.h>

#include "platform/os_error.h"
#include "platform/windows_text.h"

namespace quor::platform {

std::string system_message(int code) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::wstring msg = n ? std::wstring(buf, n) : L"";
  if (buf) LocalFree(buf);
  // Windows ends its texts with a full stop and a line break; the launcher's texts go on after them.
  while (!msg.empty() && (msg.back() == L'\r' || msg.back() == L'\n' || msg.back() == L' ' || msg.back() == L'.'))
    msg.pop_back();
  if (msg.empty()) return "Windows error " + std::to_string(code);
  return narrow(msg);
}

}  // namespace quor::platform
