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
  std::string folder;                   // where the dialog opens (UTF-8); see dialog_start_folder
};

// Blocks until the user chose a file (its path) or cancelled (none). Called from a worker
// thread, never the window thread.
using FileDialogProvider = std::function<std::optional<std::string>(const FileDialogRequest&)>;

void set_file_dialog_provider(FileDialogProvider provider);

// The chosen path; none when cancelled or when no provider is installed. A request without a
// folder opens in dialog_start_folder(), and a chosen path is remembered for the next dialog.
std::optional<std::string> show_file_dialog(FileDialogRequest request);

// Where a dialog opens when its caller names no folder (UTF-8): the folder of the last path
// chosen in a dialog during this run while it still exists, else the user's home, else empty.
// Never the working folder: a program started from a terminal or a script has an unrelated one.
std::string dialog_start_folder();
// A path the user chose in a dialog: a folder itself, or the folder of a file (which a save
// dialog's answer need not be yet). Later dialogs open there.
void remember_dialog_choice(const std::string& chosen);
// Forgets the remembered folder (tests).
void forget_dialog_choice();

}  // namespace quor::platform
