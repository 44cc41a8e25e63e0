#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/windows_text.h"

namespace quor::platform {

std::optional<std::filesystem::path> standard_game_dir() {
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (!appdata) return std::nullopt;
  return std::filesystem::path(appdata) / L".minecraft";
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto ec = injected_fault(FileOp::Rename, to)) return ec;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  if (::MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
  DWORD err = ::GetLastError();
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return std::make_error_code(std::errc::file_exists);
  return {static_cast<int>(err), std::system_category()};
}

void open_in_file_manager(const std::filesystem::path& dir) {
  std::wstring cmd = L"explorer " + quote_arg(dir.wstring());
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}

}  // namespace quor::platform
