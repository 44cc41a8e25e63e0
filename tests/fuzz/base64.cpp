// The data-URL reader of images and sounds inside a project document, held against a
// plain reading of the same rules one step and one character at a time (the reader takes
// whole groups of four base64 characters at once and copies only what it must).
#include <optional>
#include <string>

#include "fuzz_util.h"
#include "util/text.h"

namespace {

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string lower(std::string s) {
  for (auto& c : s) c = quor::util::to_ascii_lower(c);
  return s;
}

std::optional<std::string> base64(const std::string& body) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (char c : body)
    if (!white(c)) s += c;
  if (s.size() % 4 == 0 && s.ends_with("=="))
    s.resize(s.size() - 2);
  else if (s.size() % 4 == 0 && s.ends_with("="))
    s.pop_back();
  if (s.size() % 4 == 1) return std::nullopt;
  std::string bits;
  for (char c : s) {
    const auto v = digits.find(c);
    if (v == std::string::npos) return std::nullopt;
    for (int b = 5; b >= 0; --b) bits += (v >> b & 1) ? '1' : '0';
  }
  std::string out;
  for (size_t i = 0; i + 8 <= bits.size(); i += 8) out += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
  return out;
}

std::optional<std::string> plain(std::string_view text) {
  std::string t;
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') t += c;
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.erase(0, 1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
  t = t.substr(0, t.find('#'));
  if (lower(t.substr(0, 5)) != "data:") return std::nullopt;
  const auto comma = t.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::string mime = t.substr(5, comma - 5);
  while (!mime.empty() && white(mime.back())) mime.pop_back();
  std::string body;
  for (size_t i = comma + 1; i < t.size(); ++i) {
    const bool escape = t[i] == '%' && i + 2 < t.size() && quor::util::is_ascii_hex_digit(t[i + 1]) &&
                        quor::util::is_ascii_hex_digit(t[i + 2]);
    body += escape ? static_cast<char>(std::stoi(t.substr(i + 1, 2), nullptr, 16)) : t[i];
    if (escape) i += 2;
  }
  if (!lower(mime).ends_with("base64")) return body;
  mime.resize(mime.size() - 6);
  while (!mime.empty() && mime.back() == ' ') mime.pop_back();
  return mime.ends_with(";") ? base64(body) : body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quor;
  const std::string_view text = fuzz::bytes(data, size);
  auto out = util::decode_data_url(text);
  // Never more bytes than the text has.
  if (out && out->size() > size) __builtin_trap();
  if (out != plain(text)) __builtin_trap();
  return 0;
}
