#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/files.h"
#include "platform/windows_handles.h"
#include "platform/windows_text.h"

namespace quor::platform {

std::optional<std::filesystem::path> standard_game_dir() {
  const wchar_t* appdata = _wgetenv(L"APPDATA");
  if (!appdata) return std::nullopt;
  return std::filesystem::path(appdata) / L".minecraft";
}

bool system_file_names_ignore_case() { return true; }

std::filesystem::path plain_path(const std::filesystem::path& p) {
  const std::wstring w = p.wstring();
  const std::wstring_view v = w;
  if (!v.starts_with(L"\\\\?\\") && !v.starts_with(L"\\??\\") && !v.starts_with(L"\\\\.\\")) return p;
  std::wstring_view rest = v.substr(4);
  if (rest.size() >= 4 && (rest.substr(0, 4) == L"UNC\\" || rest.substr(0, 4) == L"unc\\"))
    return std::filesystem::path(L"\\\\" + std::wstring(rest.substr(4)));
  // Only a drive path has a plain form; a volume or a device ("\\?\Volume{...}",
  // "\\.\pipe\x") stays as it is.
  if (rest.size() >= 3 && rest[1] == L':' && (rest[2] == L'\\' || rest[2] == L'/'))
    return std::filesystem::path(std::wstring(rest));
  return p;
}

bool is_full_path(const std::filesystem::path& p) {
  // Read from the text: the C++ library takes "\\server\share" for a relative path.
  const std::wstring w = p.wstring();
  auto sep = [&](size_t i) { return i < w.size() && (w[i] == L'\\' || w[i] == L'/'); };
  const bool letter = !w.empty() && ((w[0] >= L'A' && w[0] <= L'Z') || (w[0] >= L'a' && w[0] <= L'z'));
  if (letter && w.size() >= 3 && w[1] == L':' && sep(2)) return true;
  if (!sep(0) || !sep(1)) return false;
  if (w.size() >= 4 && (w[2] == L'?' || w[2] == L'.') && sep(3)) return true;  // "\\?\..." and "\\.\..."
  // "\\server\share": a server name, then a share name.
  const size_t server_end = w.find_first_of(L"\\/", 2);
  if (server_end == std::wstring::npos || server_end == 2) return false;
  const size_t share_end = w.find_first_of(L"\\/", server_end + 1);
  return (share_end == std::wstring::npos ? w.size() : share_end) > server_end + 1;
}

namespace {
// The stored form of an existing file or folder, by its handle (none when it cannot be opened).
std::optional<std::filesystem::path> final_path_of(const std::filesystem::path& p) {
  HANDLE h = ::CreateFileW(long_path(p).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring buf(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  ::CloseHandle(h);
  if (n == 0 || n >= buf.size()) return std::nullopt;
  buf.resize(n);
  return plain_path(std::filesystem::path(buf));
}
}  // namespace

std::filesystem::path resolved_path(const std::filesystem::path& p) {
  // Windows itself reads the text ("/", "..", trailing dots and blanks, short names) when
  // it opens the longest part that exists; only the rest is added to its answer.
  std::filesystem::path at = plain_path(p);
  std::vector<std::filesystem::path> rest;
  for (int depth = 0; depth < 4096; ++depth) {
    if (auto found = final_path_of(at)) {
      for (auto it = rest.rbegin(); it != rest.rend(); ++it) *found /= *it;
      return found->lexically_normal();
    }
    if (!at.has_relative_path()) break;
    rest.push_back(at.filename());
    at = at.parent_path();
  }
  return plain_path(p).lexically_normal();
}

std::error_code rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto ec = injected_fault(FileOp::Rename, to)) return ec;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
  if (::MoveFileExW(long_path(from).c_str(), long_path(to).c_str(), 0)) return {};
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

namespace {
bool absent(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

// Symbolic links and junctions are links; other reparse points (cloud files, deduplicated
// files) are the files and folders they stand for.
EntryKind kind_of(DWORD attrs, DWORD reparse_tag) {
  if ((attrs & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (reparse_tag == IO_REPARSE_TAG_SYMLINK || reparse_tag == IO_REPARSE_TAG_MOUNT_POINT))
    return EntryKind::Link;
  if (attrs & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  if (attrs & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
  return EntryKind::File;
}

}  // namespace

std::optional<EntryKind> entry_kind(const std::filesystem::path& p, std::error_code& ec) {
  WIN32_FIND_DATAW data{};
  // The search reports the entry itself (a link as a link) along with its reparse tag.
  HANDLE h = ::FindFirstFileExW(long_path(p).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    ec = absent(err) ? std::error_code() : std::error_code(static_cast<int>(err), std::system_category());
    return std::nullopt;
  }
  ::FindClose(h);
  ec.clear();
  return kind_of(data.dwFileAttributes, data.dwReserved0);
}

std::optional<std::filesystem::path> stored_name(const std::filesystem::path& p, std::error_code& ec) {
  // The search matches a name against each entry's long and short name, in any letter case,
  // and reports the entry's long name as stored. "*" and "?" would be patterns to it; no
  // entry of a Windows folder has them in its name.
  const std::wstring name = p.filename().wstring();
  ec.clear();
  if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
  WIN32_FIND_DATAW data{};
  HANDLE h = ::FindFirstFileExW(long_path(p).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    if (!absent(err)) ec = {static_cast<int>(err), std::system_category()};
    return std::nullopt;
  }
  ::FindClose(h);
  return std::filesystem::path(std::wstring(data.cFileName));
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& p, std::error_code& ec) {
  // No access is asked for, only the handle: a file another program holds open without
  // sharing (a running game's jar) still answers.
  HANDLE h = ::CreateFileW(long_path(p).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    ec = absent(err) ? std::error_code() : std::error_code(static_cast<int>(err), std::system_category());
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  const DWORD err = ::GetLastError();
  ::CloseHandle(h);
  if (!ok) {
    ec = {static_cast<int>(err), std::system_category()};
    return std::nullopt;
  }
  ec.clear();
  return FileIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::vector<FolderEntry> list_folder(const std::filesystem::path& dir, std::error_code& ec) {
  std::vector<FolderEntry> out;
  WIN32_FIND_DATAW data{};
  HANDLE h = ::FindFirstFileExW(long_path(dir / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    ec = last_error();
    return out;
  }
  ec.clear();
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    out.push_back({std::filesystem::path(std::wstring(name)), kind_of(data.dwFileAttributes, data.dwReserved0)});
  } while (::FindNextFileW(h, &data));
  const DWORD err = ::GetLastError();
  ::FindClose(h);
  if (err != ERROR_NO_MORE_FILES) ec = {static_cast<int>(err), std::system_category()};
  return out;
}

std::error_code remove_entry(const std::filesystem::path& p) {
  const std::wstring w = long_path(p);
  const DWORD attrs = ::GetFileAttributesW(w.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return last_error();
  // A folder link goes as a folder does; the folder it points to stays.
  if (attrs & FILE_ATTRIBUTE_DIRECTORY) return ::RemoveDirectoryW(w.c_str()) ? std::error_code() : last_error();
  // A read-only file cannot be deleted as it is; removing it is what the caller asked for.
  if (attrs & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(w.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
  return ::DeleteFileW(w.c_str()) ? std::error_code() : last_error();
}

}  // namespace quor::platform
