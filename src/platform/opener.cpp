#include <cctype>

#include "platform/opener.h"

namespace quor::platform {

bool is_browser_url(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = url[i];
    if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.') || (i == 0 && !std::isalpha(c))) return false;
    scheme += char(std::tolower(c));
  }
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    return !rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#';
  }
  if (scheme == "mailto" || scheme == "tel") return !rest.empty();
  return false;
}

}  // namespace quor::platform
