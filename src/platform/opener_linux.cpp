#include "platform/opener.h"
#include "platform/spawn_detached.h"

namespace quor::platform {

namespace {
// The desktop opener gets the address as its one argument; its chatter stays out of ours.
bool spawn_opener(std::string arg) { return spawn_detached({"xdg-open", std::move(arg)}, true, true) == 0; }
}  // namespace

bool open_url(const std::string& url) {
  if (!is_browser_url(url)) return false;
  return spawn_opener(url);
}

bool open_path(const std::filesystem::path& path) {
  std::error_code ec;
  // An absolute path never starts with "-", so the opener cannot read it as an option.
  auto abs = std::filesystem::absolute(path, ec);
  if (ec) return false;
  return spawn_opener(abs.string());
}

}  // namespace quor::platform
