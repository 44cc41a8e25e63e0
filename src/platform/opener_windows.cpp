/*
 * Hands an allowed address, or a path made absolute, to the shell's "open" verb.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/opener.h"
#include "platform/windows_text.h"

namespace quor::platform {

namespace {
bool shell_open(const std::wstring& target) {
  auto rc = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a value above 32, and smaller values are its error codes.
  return rc > 32;
}
}  // namespace

bool open_url(const std::string& url) {
  if (!is_browser_url(url)) return false;
  return shell_open(widen(url));
}

bool open_path(const std::filesystem::path& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (ec) return false;
  return shell_open(abs.wstring());
}

}  // namespace quor::platform
