#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace quor::platform {

// The calling window of a command, as the shell hands it over. The headless tool has none.
// Every operation is a request to the window system: none reports failure, and all are
// called on the window thread, except close(), which any thread may call.
class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual void minimize() = 0;
  virtual void close() = 0;
  // None when the window system cannot say.
  virtual std::optional<bool> is_maximized() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  // Takes the window off the screen (and out of the task bar) and brings it back raised. The
  // page in it keeps running while it is hidden.
  virtual void hide() = 0;
  virtual void show() = 0;
  // Loads an icon file (ICO) and sets its 256-pixel image as the window's big icon and the
  // image of the system's small-icon size as its small icon. A size that cannot be loaded
  // leaves that icon as it was.
  virtual void set_icons_from_file(const std::filesystem::path& icon_file) = 0;
  // The program's own icons (the executable's icon resource on Windows, the installed icon
  // theme's entry for the application identifier elsewhere); skipped when there is none.
  virtual void set_program_icons() = 0;
};

}  // namespace quor::platform
