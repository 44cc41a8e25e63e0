/*
 * Checks and cuts UTF-8 text with ICU's stepping macros, one Unicode scalar value at a time. The
 * trim functions return views into the caller's string, so their results live only as long as that
 * string does. split_chars copies each piece into its own std::string.
 */
#include "kilnworks/ai_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quor::kilnworks {

bool is_valid_utf8(std::string_view bytes) {
  int32_t i = 0, n = static_cast<int32_t>(bytes.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(bytes.data(), i, n, c);
    if (c < 0) return false;
  }
  return true;
}


std::string_view trim_start(std::string_view s) {
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t next = i;
    UChar32 c;
    U8_NEXT(s.data(), next, n, c);
    // A malformed byte sequence ends trimming as if it were visible text, so bad bytes are kept
    // rather than dropped.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    i = next;
  }
  return s.substr(static_cast<size_t>(i));
}

std::string_view trim(std::string_view s) {
  s = trim_start(s);
  int32_t end = static_cast<int32_t>(s.size());
  while (end > 0) {
    int32_t i = end;
    UChar32 c;
    // U8_PREV steps back from the current end, so trailing white space is removed one scalar value
    // at a time.
    U8_PREV(s.data(), 0, i, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = i;
  }
  return s.substr(0, static_cast<size_t>(end));
}

std::vector<std::string> split_chars(std::string_view s, size_t max_chars) {
  std::vector<std::string> out;
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    int32_t start = i;
    for (size_t k = 0; k < max_chars && i < n; ++k) U8_FWD_1(s.data(), i, n);
    out.emplace_back(s.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
  }
  return out;
}

}  // namespace quor::kilnworks
