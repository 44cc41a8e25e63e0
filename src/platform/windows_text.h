#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Text conversions the Windows parts of this layer share (Windows only).
namespace quor::platform {

// UTF-8 to UTF-16; invalid bytes become U+FFFD.
std::wstring widen(std::string_view s);
// UTF-8 to UTF-16; nullopt when the text is not valid UTF-8.
std::optional<std::wstring> widen_exact(std::string_view s);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view s);
// UTF-16 to UTF-8; nullopt when the text holds an unpaired surrogate.
std::optional<std::string> narrow_exact(std::wstring_view s);

// The form of `p` Windows takes at any length: a full path near MAX_PATH characters or longer
// becomes "\\?\C:\..." (or "\\?\UNC\server\share\..."), with its separators and "." and
// ".." settled first, since that form is taken as it is. Shorter, relative and already
// prefixed paths come back unchanged. (With the program's long-path manifest and the
// system's LongPathsEnabled setting Windows takes long paths as they are; without the
// setting only this form reaches past MAX_PATH.)
std::wstring long_path(const std::filesystem::path& p);

// One argument quoted the way CommandLineToArgvW and the C runtime read it back.
std::wstring quote_arg(const std::wstring& s);

}  // namespace quor::platform
