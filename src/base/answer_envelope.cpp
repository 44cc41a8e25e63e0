#include "base/answer_envelope.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "base/json_long_texts.h"

namespace quor::base {

namespace {

template <class N>
void write_number(N n, std::string& out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// From this length on, a piece of an answer written in pieces is handed over: the small parts
// gathered up to it, a plain text of it or longer where the text stands.
constexpr size_t kPiece = 64 * 1024;

// Where write_value puts the answer: all of it into `out`, or, with a sink, in pieces.
struct Writer {
  std::string& out;
  const std::function<void(std::string_view)>* sink = nullptr;

  void text(const std::string& s) {
    if (!sink || s.size() < kPiece || !json_detail::plain_text(s)) {
      append_json_text(s, out);
      if (sink && out.size() >= kPiece) flush();
      return;
    }
    out += '"';
    flush();
    (*sink)(s);
    out += '"';
  }
  void flush() {
    if (out.empty()) return;
    (*sink)(out);
    out.clear();
  }
};

// The compact form to_compact writes, byte for byte.
void write_value(const Json& v, Writer& w) {
  std::string& out = w.out;
  switch (v.type()) {
    case Json::value_t::string: return w.text(v.get_ref<const std::string&>());
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!std::exchange(first, false)) out += ',';
        write_value(e, w);
      }
      out += ']';
      return;
    }
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!std::exchange(first, false)) out += ',';
        w.text(it.key());
        out += ':';
        write_value(it.value(), w);
      }
      out += '}';
      return;
    }
    // The scalars as the library writes them, without building a text for each: a mod list
    // has a size, a switch and often a null per mod.
    case Json::value_t::null: out += "null"; return;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: return write_number(v.get<int64_t>(), out);
    case Json::value_t::number_unsigned: return write_number(v.get<uint64_t>(), out);
    default: out += to_compact(v);
  }
}

// About the written length (every text, a little for the rest): room taken once, so a long
// answer is not copied into ever larger room as it grows.
size_t length_hint(const Json& v) {
  if (v.is_string()) return v.get_ref<const std::string&>().size() + 2;
  size_t n = 16;
  if (v.is_object())
    for (auto it = v.begin(); it != v.end(); ++it) n += it.key().size() + 4 + length_hint(it.value());
  else if (v.is_array())
    for (const auto& e : v) n += 1 + length_hint(e);
  return n;
}

}  // namespace

// Without the library's character-by-character escaping for the texts that need none (an
// icon's data URL is hundreds of kilobytes of them).
void append_json_text(std::string_view s, std::string& out) {
  if (!json_detail::plain_text(s)) {
    out += to_compact(Json(s));
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

std::string answer_envelope(bool ok, const Json& value) {
  std::string out = ok ? R"({"ok":)" : R"({"error":)";
  out.reserve(out.size() + length_hint(value) + 1);
  Writer w{out};
  write_value(value, w);
  out += '}';
  return out;
}

void write_answer_envelope(bool ok, const Json& value, const std::function<void(std::string_view)>& out) {
  std::string buf = ok ? R"({"ok":)" : R"({"error":)";
  buf.reserve(2 * kPiece);
  Writer w{buf, &out};
  write_value(value, w);
  buf += '}';
  w.flush();
}

}  // namespace quor::base
