#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/bridge.h"
#include "platform/gui/webview.h"

// The launcher process: data folder, configuration, the main window with the embedded
// page, the bridge between page and core, and the event loop.
namespace quor::window {

// Seams for the test build of the window (tests/window) and the benchmark. The program
// itself runs with the defaults; none of these widens what a page may do: extra pages are
// served under the same origin with the same content security policy.
struct ShellOptions {
  std::string start_path = "/index.html";
  // Answers paths the embedded table does not hold (test pages).
  std::function<std::optional<std::string>(std::string_view path)> extra_asset;
  bool console_to_stdout = false;
  // Called on the window thread after every load of the page has finished.
  std::function<void(platform::gui::WebWindow&)> on_page_loaded;
  // Adds commands to the core's list (test commands that emit events).
  std::function<void(app::Registry&)> extra_commands;
  // Called on the window thread right after an answer to the page was handed over.
  std::function<void(const std::string& cmd)> on_replied;
};

// Runs the launcher until its window is closed; answers the process exit status. Fatal
// start errors are written to the error stream and end the process.
int run_app(const ShellOptions& options = {});

}  // namespace quor::window
