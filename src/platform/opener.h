#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace quor::platform {

// True for the addresses the program hands to the default browser: http and https with a
// host, mailto and tel with something after the colon. The scheme is compared without
// regard to case; an address holding white space or control characters is never one.
bool is_browser_url(std::string_view url);

// Opens a browser address (see is_browser_url; anything else is refused and answers
// false) with the desktop's default handler. Does not wait for the program; false when it
// could not be started.
bool open_url(const std::string& url);

// Opens a file or folder with the system's default application; a relative path is taken
// from the current folder. Does not wait; false when the opener could not be started.
bool open_path(const std::filesystem::path& path);

}  // namespace quor::platform
