#include "base/json_long_texts.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/memory.h"

namespace quor::json_detail {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The length of the well-formed UTF-8 sequence starting at `s[i]` (a byte of 0x80 or more), or
// 0: the ranges of the Unicode standard, so no overlong form, no surrogate, nothing past
// U+10FFFF.
size_t utf8_sequence(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  const unsigned char c = at(0);
  auto tail = [&](size_t n, unsigned char lo, unsigned char hi) -> size_t {
    if (at(1) < lo || at(1) > hi) return 0;
    for (size_t k = 2; k <= n; ++k)
      if (!continuation(at(k))) return 0;
    return n + 1;
  };
  if (c >= 0xC2 && c <= 0xDF) return tail(1, 0x80, 0xBF);
  if (c == 0xE0) return tail(2, 0xA0, 0xBF);
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(2, 0x80, 0xBF);
  if (c == 0xED) return tail(2, 0x80, 0x9F);
  if (c == 0xF0) return tail(3, 0x90, 0xBF);
  if (c >= 0xF1 && c <= 0xF3) return tail(3, 0x80, 0xBF);
  if (c == 0xF4) return tail(3, 0x80, 0x8F);
  return 0;
}

namespace {

// The four hex digits at `s[i]`, or -1.
long hex4(std::string_view s, size_t i) {
  if (i + 4 > s.size()) return -1;
  long v = 0;
  for (size_t k = 0; k < 4; ++k) {
    const char c = s[i + k];
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

void put_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The \u escape at `raw[i]` ("\uXXXX", a surrogate pair as two): appended, and the length
// read; 0 when it is not one the reader accepts.
size_t unicode_escape(std::string_view raw, size_t i, std::string& out) {
  const long hi = hex4(raw, i + 2);
  if (hi < 0 || (hi >= 0xDC00 && hi <= 0xDFFF)) return 0;
  if (hi < 0xD800 || hi > 0xDBFF) {
    put_utf8(out, static_cast<uint32_t>(hi));
    return 6;
  }
  if (raw.substr(i + 6, 2) != "\\u") return 0;
  const long lo = hex4(raw, i + 8);
  if (lo < 0xDC00 || lo > 0xDFFF) return 0;
  put_utf8(out, 0x10000 + ((static_cast<uint32_t>(hi) - 0xD800) << 10) + (static_cast<uint32_t>(lo) - 0xDC00));
  return 12;
}

}  // namespace

// The escape at `raw[i]` appended; the length read, or 0 when it is not one JSON has.
size_t escape(std::string_view raw, size_t i, std::string& out) {
  if (i + 1 >= raw.size()) return 0;
  switch (raw[i + 1]) {
    case '"': out += '"'; return 2;
    case '\\': out += '\\'; return 2;
    case '/': out += '/'; return 2;
    case 'b': out += '\b'; return 2;
    case 'f': out += '\f'; return 2;
    case 'n': out += '\n'; return 2;
    case 'r': out += '\r'; return 2;
    case 't': out += '\t'; return 2;
    case 'u': return unicode_escape(raw, i, out);
    default: return 0;
  }
}

namespace {

// A string literal's content (between its quotes) decoded to `w`, or none when it is not
// well-formed; the end of what was written. `w` may be the content's own place or any place
// before it: decoding never lengthens a text, and every step reads before it writes. Without
// Write it only checks. Runs of plain characters (a texture's base64, most of a document) are
// copied eight bytes at a time: appending piece by piece cost more than the reading itself.
template <bool Write>
std::optional<char*> decode_to(std::string_view raw, char* w) {
  std::string pending;  // an escape's decoded bytes
  size_t i = 0;
  while (i < raw.size()) {
    uint64_t word;
    if (raw.size() - i >= sizeof word) {
      std::memcpy(&word, raw.data() + i, sizeof word);
      if (plain_word(word)) {
        if constexpr (Write) {
          std::memcpy(w, &word, sizeof word);
          w += sizeof word;
        }
        i += sizeof word;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(raw[i]);
    if (plain_byte(c)) {
      if constexpr (Write) *w++ = static_cast<char>(c);
      ++i;
      continue;
    }
    size_t n;
    if (c == '\\') {
      pending.clear();
      n = escape(raw, i, pending);
      if constexpr (Write)
        for (char d : pending) *w++ = d;
    } else {
      n = c >= 0x80 ? utf8_sequence(raw, i) : 0;
      if constexpr (Write)
        for (size_t k = 0; k < n; ++k) *w++ = raw[i + k];
    }
    if (n == 0) return std::nullopt;  // a control character, a bad escape, ill-formed UTF-8
    i += n;
  }
  return w;
}

// A literal's content decoded into room of its own, or none when it is not well-formed.
std::optional<std::string> decode(std::string_view raw) {
  std::string out;
  platform::reserve_large(out, raw.size());
  out.resize(raw.size());
  const auto end = decode_to<true>(raw, out.data());
  if (!end) return std::nullopt;
  out.resize(static_cast<size_t>(*end - out.data()));
  return out;
}

bool well_formed(std::string_view raw) { return decode_to<false>(raw, nullptr).has_value(); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls f(begin, end, name) for every string value of `text` (begin after the opening quote, end
// at the closing one); `name` is the name of the member the value is, or of the member whose
// array of plain entries holds it (empty otherwise: the scan sees quotes, not the structure,
// so anything else between two values ends the name).
template <class F>
void for_each_value(std::string_view text, F f) {
  std::string_view name;
  size_t value_at = std::string_view::npos;  // where the value after the last name starts
  size_t gap = std::string_view::npos;       // in an array of that name: the end of its last entry
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string_view::npos) {
    const size_t begin = ++i;
    // The next quote not escaped: one after an odd run of backslashes belongs to the text.
    for (;; ++i) {
      i = text.find('"', i);
      if (i == std::string_view::npos) return;  // not closed: the reader reports it
      size_t slashes = 0;
      while (i - slashes > begin && text[i - slashes - 1] == '\\') ++slashes;
      if (slashes % 2 == 0) break;
    }
    const size_t end = i++;
    size_t after = i;
    while (after < text.size() && is_space(text[after])) ++after;
    if (after < text.size() && text[after] == ':') {
      name = text.substr(begin, end - begin);
      for (value_at = after + 1; value_at < text.size() && is_space(text[value_at]);) ++value_at;
      gap = value_at < text.size() && text[value_at] == '[' ? value_at + 1 : std::string_view::npos;
      continue;
    }
    const bool member = begin - 1 == value_at;
    bool entry = gap != std::string_view::npos;
    for (size_t k = gap; entry && k < begin - 1; ++k) entry = is_space(text[k]) || text[k] == ',';
    if (!member && !entry) name = {};
    value_at = std::string_view::npos;
    gap = entry ? i : std::string_view::npos;
    f(begin, end, name);
  }
}

}  // namespace

std::string kept_stand_in(std::string_view text) {
  std::string s(kStandInSize, kStandInMark);
  const char* at = text.data();
  const uint64_t size = text.size();
  std::memcpy(s.data() + 1, &at, sizeof at);
  std::memcpy(s.data() + 1 + sizeof at, &size, sizeof size);
  return s;
}

// With `in_place`, the longest value that is well-formed and more than half of the text stays
// undecoded: it is the one that is then decoded within the text's own room.
std::optional<LongTexts> take_long_texts(std::string_view text, size_t at_least, const KeepTexts& keep, bool in_place) {
  struct Long {
    size_t index, begin, end;
    bool kept;
  };
  std::vector<Long> longs;
  size_t value = 0;
  for_each_value(text, [&](size_t begin, size_t end, std::string_view name) {
    const size_t index = value++;
    const std::string_view raw = text.substr(begin, end - begin);
    const bool kept = keep.names && raw.size() >= keep.at_least && keep.names(name) && plain_text(raw);
    if (kept || raw.size() >= at_least) longs.push_back({index, begin, end, kept});
  });
  const Long* longest = nullptr;
  for (const Long& l : longs)
    if (in_place && !l.kept && (!longest || l.end - l.begin > longest->end - longest->begin)) longest = &l;
  if (longest && (2 * (longest->end - longest->begin) <= text.size() ||
                  !well_formed(text.substr(longest->begin, longest->end - longest->begin))))
    longest = nullptr;
  LongTexts out;
  size_t copied = 0;
  for (const Long& l : longs) {
    const std::string_view raw = text.substr(l.begin, l.end - l.begin);
    std::optional<std::string> decoded;
    if (&l == longest) {
      decoded.emplace();
      out.in_place = InPlace{l.index, l.begin, l.end};
    } else {
      decoded = l.kept ? std::optional<std::string>(kept_stand_in(raw)) : decode(raw);
    }
    if (!decoded) continue;
    out.shortened.append(text.substr(copied, l.begin - copied));
    copied = l.end;
    out.values.emplace_back(l.index, std::move(*decoded));
  }
  if (out.values.empty()) return std::nullopt;
  out.shortened.append(text.substr(copied));
  return out;
}

std::optional<size_t> value_index_at(std::string_view text, size_t begin) {
  std::optional<size_t> found;
  size_t value = 0;
  for_each_value(text, [&](size_t b, size_t, std::string_view) {
    if (b == begin) found = value;
    ++value;
  });
  return found;
}

void decode_in_place(std::string& text, const InPlace& value) {
  const std::string_view raw = std::string_view(text).substr(value.begin, value.end - value.begin);
  const auto end = decode_to<true>(raw, text.data());
  if (!end) throw std::logic_error("a text left for decoding in place was checked well-formed");
  text.resize(static_cast<size_t>(*end - text.data()));
}

}  // namespace quor::json_detail
