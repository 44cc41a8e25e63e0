#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/window.h"

// The window buttons' commands, the accent-coloured window icon and picture files as data
// URIs (the profile icon). All run on the window thread.
namespace quor::window {

// Pictures larger than this many bytes are refused (decimal; exactly this size is fine).
inline constexpr uint64_t kImageLimit = 4'000'000;
inline constexpr const char* kImageTooLarge = "Bild zu groß (max. 4 MB) — bitte ein kleineres wählen.";

inline constexpr const char* kNotAnImage =
    "Keine Bilddatei — bitte ein Bild im Format PNG, JPEG, GIF, WebP, BMP oder ICO wählen.";

// True when the bytes start like a PNG, JPEG, GIF, WebP, BMP or ICO picture.
bool is_shown_image(std::string_view bytes);

// The MIME type a picture file is presented under, by its extension (case-insensitive);
// "image/png" for anything unknown and for no extension.
std::string image_mime_type(const std::filesystem::path& file);

// "data:<mime>;base64,<the whole file>". Throws AppError: Io when the file cannot be read,
// Other with kImageTooLarge when it holds more than kImageLimit bytes, Other with
// kNotAnImage when its content is no picture of a kind is_shown_image knows.
std::string image_data_uri(const std::filesystem::path& file);

// The two emblems the window icon is drawn from (ICO files carried in the program).
struct Emblem {
  std::string_view name;   // "green" or "blue"
  std::string_view bytes;  // the ICO file
};
Emblem accent_emblem(bool green);

// True when the accent setting picks the green emblem: exactly "#1bd96a".
bool accent_is_green(std::string_view accent);

// Where an emblem is written for the window system to load: the temporary folder's
// "quorlauncher-accent-<name>.ico".
std::filesystem::path accent_icon_path(std::string_view name);

// Writes the emblem to its icon file and sets it as the window's icons. Every failure is
// dropped: an unwritable file leaves the icons as they were.
void apply_accent_icon(platform::Window& window, std::string_view bytes, std::string_view name);

// Restores a maximised window, maximises any other (also when the system cannot say).
void toggle_maximize(platform::Window& window);

}  // namespace quor::window
