#include "window/window_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "platform/file.h"
#include "platform/os.h"
#include "util/text.h"

namespace quor::embedded {
extern const std::string_view emblem_green;
extern const std::string_view emblem_blue;
}  // namespace quor::embedded

namespace quor::window {

namespace fs = std::filesystem;

std::string image_mime_type(const fs::path& file) {
  // extension() already leaves ".hidden" and "name." without one.
  std::string ext = util::lower_ascii(file.filename().extension().string());
  if (!ext.empty()) ext.erase(0, 1);
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "webp") return "image/webp";
  if (ext == "gif") return "image/gif";
  if (ext == "svg") return "image/svg+xml";
  return "image/png";
}

bool is_shown_image(std::string_view b) {
  auto starts = [&](std::string_view magic, size_t at = 0) {
    return b.size() >= at + magic.size() && b.substr(at, magic.size()) == magic;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return true;
  if (starts("\xff\xd8\xff")) return true;
  if (starts("GIF87a") || starts("GIF89a")) return true;
  if (starts("RIFF") && starts("WEBP", 8)) return true;
  // "BM" alone is too common a start for text; the info header that follows has one of the
  // known sizes.
  if (starts("BM") && b.size() >= 18) {
    const uint32_t info = uint8_t(b[14]) | uint32_t(uint8_t(b[15])) << 8 | uint32_t(uint8_t(b[16])) << 16 |
                          uint32_t(uint8_t(b[17])) << 24;
    for (uint32_t known : {12u, 40u, 52u, 56u, 64u, 108u, 124u})
      if (info == known) return true;
  }
  // Icon directory: reserved 0, type 1, at least one image.
  if (starts(std::string_view("\0\0\1\0", 4)) && b.size() >= 6 && (b[4] != 0 || b[5] != 0)) return true;
  return false;
}

std::string image_data_uri(const fs::path& file) {
  // Only a regular file is read: opening a pipe waits for a writer, and this runs on the window
  // thread. At most one byte past the limit is accepted: a huge file is refused unread.
  std::error_code ec;
  auto read = base::read_file(file, ec, kImageLimit);
  if (ec == platform::FileError::TooLarge) throw AppError::other(kImageTooLarge);
  if (!read) throw AppError::io(ec);
  const std::string& bytes = *read;
  // Only a picture the page can show becomes a data URI: any other file the path names (a
  // key file, a process's environment) stays where it is.
  if (!is_shown_image(bytes)) throw AppError::other(kNotAnImage);

  return "data:" + image_mime_type(file) + ";base64," + util::base64(bytes);
}

Emblem accent_emblem(bool green) {
  return green ? Emblem{"green", embedded::emblem_green} : Emblem{"blue", embedded::emblem_blue};
}

bool accent_is_green(std::string_view accent) { return accent == "#1bd96a"; }

fs::path accent_icon_path(std::string_view name) {
  // A temporary folder that does not exist makes the write fail and leaves the icons alone.
  return platform::temp_dir() / ("quorlauncher-accent-" + std::string(name) + ".ico");
}

void apply_accent_icon(platform::Window& window, std::string_view bytes, std::string_view name) {
  fs::path file = accent_icon_path(name);
  // The temporary folder is the system's: a missing one is not made here.
  std::error_code ec;
  if (!fs::is_directory(file.parent_path(), ec)) return;
  if (!succeeds("the icon stays as it is when its file cannot be written", [&] { base::write_file_atomic(file, bytes); }))
    return;
  ignore_failure("the icon stays as it is", [&] { window.set_icons_from_file(file); });
}

void toggle_maximize(platform::Window& window) {
  if (window.is_maximized().value_or(false))
    window.unmaximize();
  else
    window.maximize();
}

}  // namespace quor::window
