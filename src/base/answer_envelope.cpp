#include "base/answer_envelope.h"

#include <utility>

namespace quor::base {

namespace {

// Printable ASCII but the quote and the backslash: written as it is.
bool plain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// A string as the library writes it, without its character-by-character escaping for the texts
// that need none (an icon's data URL is hundreds of kilobytes of them).
void write_text(const std::string& s, std::string& out) {
  for (unsigned char c : s)
    if (!plain(c)) {
      out += to_compact(Json(s));
      return;
    }
  out += '"';
  out += s;
  out += '"';
}

// The compact form to_compact writes, byte for byte.
void write_value(const Json& v, std::string& out) {
  switch (v.type()) {
    case Json::value_t::string: return write_text(v.get_ref<const std::string&>(), out);
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!std::exchange(first, false)) out += ',';
        write_value(e, out);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!std::exchange(first, false)) out += ',';
        write_text(it.key(), out);
        out += ':';
        write_value(it.value(), out);
      }
      out += '}';
      return;
    }
    default: out += to_compact(v);
  }
}

}  // namespace

std::string answer_envelope(bool ok, const Json& value) {
  std::string out = ok ? R"({"ok":)" : R"({"error":)";
  write_value(value, out);
  out += '}';
  return out;
}

}  // namespace quor::base
