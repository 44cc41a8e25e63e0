#include "platform/file_dialog.h"

#include <mutex>

namespace quor::platform {

namespace {
std::mutex g_mu;
FileDialogProvider g_provider;
}  // namespace

void set_file_dialog_provider(FileDialogProvider provider) {
  std::lock_guard lk(g_mu);
  g_provider = std::move(provider);
}

std::optional<std::string> show_file_dialog(const FileDialogRequest& request) {
  FileDialogProvider p;
  {
    std::lock_guard lk(g_mu);
    p = g_provider;
  }
  if (!p) return std::nullopt;
  return p(request);
}

}  // namespace quor::platform
