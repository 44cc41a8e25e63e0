#include <windows.h>

#include "platform/windows_text.h"

namespace quor::platform {

namespace {

// One conversion each way; `flags` makes invalid input fail instead of being replaced.
std::optional<std::wstring> to_utf16(std::string_view s, DWORD flags) {
  if (s.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::optional<std::string> to_utf8(std::wstring_view s, DWORD flags) {
  if (s.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, flags, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring widen(std::string_view s) { return to_utf16(s, 0).value_or(std::wstring()); }
std::optional<std::wstring> widen_exact(std::string_view s) { return to_utf16(s, MB_ERR_INVALID_CHARS); }
std::string narrow(std::wstring_view s) { return to_utf8(s, 0).value_or(std::string()); }
std::optional<std::string> narrow_exact(std::wstring_view s) { return to_utf8(s, WC_ERR_INVALID_CHARS); }

std::wstring long_path(const std::filesystem::path& p) {
  // A folder's own name must leave room for the 8.3 name of a file in it, hence 12 less.
  constexpr size_t kShortEnough = MAX_PATH - 12;
  std::wstring w = p.wstring();
  if (w.size() < kShortEnough || w.starts_with(L"\\\\?\\") || w.starts_with(L"\\\\.\\")) return w;
  for (auto& c : w)
    if (c == L'/') c = L'\\';
  const bool drive = w.size() >= 3 && w[1] == L':' && w[2] == L'\\';
  const bool unc = w.starts_with(L"\\\\");
  if (!drive && !unc) return p.wstring();
  // The C++ library knows no "\\server" root: a share's path is settled from the server on,
  // as a relative one.
  std::wstring normal = std::filesystem::path(unc ? w.substr(2) : w).lexically_normal().wstring();
  for (auto& c : normal)
    if (c == L'/') c = L'\\';
  return drive ? L"\\\\?\\" + normal : L"\\\\?\\UNC\\" + normal;
}

std::wstring quote_arg(const std::wstring& s) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : s) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      out.append(backslashes * 2 + 1, L'\\');
    else
      out.append(backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

}  // namespace quor::platform
