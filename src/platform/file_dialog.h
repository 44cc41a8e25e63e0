#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Native file dialogs for the core's commands. The window installs the provider that shows
// them; the headless tool has none (every dialog then counts as cancelled), and tests
// install a fake.
namespace quor::platform {

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string default_name;  // save dialog: the proposed file name
  std::string filter_name;
  std::vector<std::string> extensions;  // without dot
};

// Blocks until the user chose a file (its path) or cancelled (none). Called from a worker
// thread, never the window thread.
using FileDialogProvider = std::function<std::optional<std::string>(const FileDialogRequest&)>;

void set_file_dialog_provider(FileDialogProvider provider);

// The chosen path; none when cancelled or when no provider is installed.
std::optional<std::string> show_file_dialog(const FileDialogRequest& request);

}  // namespace quor::platform
