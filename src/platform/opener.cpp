/*
 * Decides whether an address may go to the default browser: it rejects white space and control
 * bytes, checks the scheme's spelling, lowercases the scheme, then requires a host after "//" for
 * http and https and any text after the colon for mailto and tel.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/opener.h"

namespace quor::platform {

bool is_browser_url(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view raw = url.substr(0, colon);
  auto scheme_char = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  if (!std::isalpha(static_cast<unsigned char>(raw[0])) || !std::all_of(raw.begin(), raw.end(), scheme_char)) return false;
  // Schemes compare without case ("HTTPS:" is "https:").
  std::string scheme(raw);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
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
