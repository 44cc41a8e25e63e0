/*
 * Keeps the installed dialog provider and the last chosen folder in globals behind one mutex, and
 * runs each dialog through a copy of the provider. The copy is called with the lock released, so a
 * dialog that blocks for minutes never holds up set_file_dialog_provider or the folder
 * bookkeeping.
 */
#include "platform/file_dialog.h"

#include <filesystem>
#include <mutex>

#include "platform/files.h"
#include "platform/os.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {
std::mutex g_mu;
FileDialogProvider g_provider;
fs::path g_last_folder;  // guarded by g_mu

// Goes through char8_t, so the bytes are read as UTF-8 rather than in the native narrow encoding.
fs::path from_utf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string to_utf8(const fs::path& p) {
  auto u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

bool is_folder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}
}  // namespace

void set_file_dialog_provider(FileDialogProvider provider) {
  std::lock_guard lk(g_mu);
  g_provider = std::move(provider);
}

std::optional<std::string> show_file_dialog(FileDialogRequest request) {
  FileDialogProvider p;
  {
    std::lock_guard lk(g_mu);
    p = g_provider;
  }
  if (!p) return std::nullopt;
  if (request.folder.empty()) request.folder = dialog_start_folder();
  auto chosen = p(request);
  if (chosen) remember_dialog_choice(*chosen);
  return chosen;
}

std::string dialog_start_folder() {
  fs::path last;
  {
    std::lock_guard lk(g_mu);
    last = g_last_folder;
  }
  if (is_folder(last)) return to_utf8(last);
  const fs::path home = home_dir();
  return is_folder(home) ? to_utf8(home) : std::string();
}

void remember_dialog_choice(const std::string& chosen) {
  const fs::path p = from_utf8(chosen);
  if (!is_full_path(p)) return;  // nothing to anchor a relative answer to
  // A chosen file gives its parent folder, as does a save path that does not exist yet.
  fs::path folder = is_folder(p) ? p : p.parent_path();
  std::lock_guard lk(g_mu);
  g_last_folder = std::move(folder);
}

void forget_dialog_choice() {
  std::lock_guard lk(g_mu);
  g_last_folder.clear();
}

}  // namespace quor::platform
