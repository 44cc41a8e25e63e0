#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window.h"

// The desktop shell: a native window holding one web view whose pages come from memory
// under a private scheme. Everything here runs on the window thread unless it says so.
namespace quor::platform::gui {

// Starts the window system. False, with the system's description, when there is no
// display to open a window on.
bool init(std::string& error);
// Runs the event loop until quit() (or the last window's end via its on_closed).
void run();
void quit();
// Queues `fn` to run on the window thread. Any thread may call it; functions run in the
// order they were queued, also across threads.
void post(std::function<void()> fn);

struct Response {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct WebWindowSpec {
  std::string label;
  std::string title;
  int width = 800, height = 600;
  int min_width = 0, min_height = 0;
  bool decorated = true;
  bool dark = false;
  // "#rrggbb": what the window and the web view show before the page paints ("" = the
  // toolkit's own colours).
  std::string background;
  // Pages are served from scheme://host/ and that is the one origin whose pages may post
  // messages or be navigated to.
  std::string scheme;
  std::string host = "localhost";
  // Persistent website data (local storage and the like) and the web view's cache.
  std::filesystem::path data_dir;
  std::filesystem::path cache_dir;
  // Writes page console messages to standard output (diagnostics).
  bool console_to_stdout = false;
  // Answers a request of the web view to the own origin; `path` starts with "/".
  std::function<Response(std::string_view path)> serve;
  // A message posted by a page of the own origin (as JSON text). `reply` takes the answer
  // as JSON text; it must be called exactly once, on the window thread, possibly later.
  std::function<void(std::string message, std::function<void(std::string)> reply)> on_message;
  // An address the page wanted to open in a new window (target "_blank", a click with
  // Ctrl or Shift): the page never leaves its origin, the shell decides what happens.
  std::function<void(const std::string& url)> on_new_window;
  // The page finished loading (every load, reloads included).
  std::function<void()> on_load_finished;
  // The window is gone (closed by the user, the window system or close()).
  std::function<void()> on_closed;
};

class WebWindow : public Window {
 public:
  // Creates and shows the window with an empty web view. Throws std::runtime_error.
  static std::shared_ptr<WebWindow> create(WebWindowSpec spec);

  // The toolkit's window object (GtkWindow*); null once the window is gone.
  virtual void* native_handle() = 0;
  // Loads the page at `path` of the own origin.
  virtual void load(std::string_view path) = 0;
  // Runs a script in the page (fire and forget); scripts run in the order given.
  virtual void run_script(const std::string& js) = 0;
  // Starts moving the window with the mouse button the page is holding down. Does nothing
  // when no button is down on the page.
  virtual void start_drag() = 0;

  // Used by the test build and diagnostics.
  virtual std::pair<int, int> size() = 0;
  virtual std::pair<int, int> position() = 0;
  virtual void resize(int width, int height) = 0;
  // Runs `body` as an async function in the page and answers its result as JSON text (ok)
  // or the error's text.
  virtual void call_async(const std::string& body, std::function<void(bool ok, std::string)> done) = 0;
  // Writes a PNG of the visible page.
  virtual void snapshot_png(const std::filesystem::path& file, std::function<void(bool ok)> done) = 0;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dot; "*" for every file
};

struct FileDialogSpec {
  bool save = false;
  bool directory = false;  // open dialog only: pick a folder
  std::string title;
  std::string default_path;  // save dialog: a file name, or a path whose folder is opened
  std::vector<FileFilter> filters;
  std::string folder;  // where the dialog opens unless `default_path` names a folder
};

// Shows a native file dialog, modal to `parent` (may be null), and answers the chosen path
// or none when the player cancels. Returns at once.
void show_file_dialog(WebWindow* parent, const FileDialogSpec& spec, std::function<void(std::optional<std::string>)> done);

}  // namespace quor::platform::gui
