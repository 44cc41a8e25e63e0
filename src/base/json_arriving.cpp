// ArrivingJson (json_arriving.h): a text read front to back while it is still arriving. The
// scan follows only what decides where values are (strings, and the containers and colons
// around them); once a string value has grown past half the text it can only be the document,
// and from there it is decoded to the text's start as its bytes come. When the last byte has
// come, what is left is the short rest of the text, read by the reader as parse_strict_taking
// reads it. The scan keeps its place between pieces as offsets, since the text may move as it
// grows.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_arriving.h"
#include "base/json_long_texts.h"

namespace quor {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The longest escape (a surrogate pair) and the longest UTF-8 sequence.
constexpr size_t kLongestEscape = 12, kLongestCharacter = 4;

}  // namespace

using json_detail::has_byte;

ArrivingJson::ArrivingJson(size_t size) : ArrivingJson(size, json_detail::kLongText) {}

ArrivingJson::ArrivingJson(size_t size, size_t at_least) : size_(size), at_least_(at_least) {}

void ArrivingJson::advance(std::string& text) {
  const size_t have = std::min(text.size(), size_);
  // Each step says whether it got anywhere; none can once it needs bytes that have not come.
  for (bool moved = true; moved;) {
    switch (mode_) {
      case Mode::Between: moved = between(text, have); break;
      case Mode::InString: moved = in_string(text, have); break;
      case Mode::InDocument: moved = in_document(text, have); break;
      case Mode::Ended:
      case Mode::Refused: moved = false; break;
    }
  }
}

std::optional<Json> ArrivingJson::finish(std::string& text) {
  if (text.size() != size_) return std::nullopt;
  advance(text);
  // A string still open once every byte is there never closes.
  if (mode_ != Mode::Between && mode_ != Mode::Ended) return std::nullopt;
  try {
    if (!begin_) return json_detail::parse_strict_taking_from(std::move(text), at_least_);
    shortened_.append(text, end_, size_ - end_);
    text.resize(written_);
    return json_detail::read_taking_at(shortened_, *begin_, std::move(text), at_least_);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

// Between strings: structure up to the next opening quote.
bool ArrivingJson::between(const std::string& text, size_t have) {
  if (i_ >= have) return false;
  while (i_ < have) {
    const char c = text[i_++];
    // The reader ends a text at a NUL byte outside a string and looks no further; it still
    // takes the text whole, so the rest must come.
    if (c == '\0') {
      mode_ = Mode::Ended;
      return true;
    }
    if (c == '"') {
      string_begin_ = i_;
      string_is_value_ = value_here();
      mode_ = Mode::InString;
      return true;
    }
    structure(c);
  }
  return true;
}

// The containers open and the last byte of structure, for telling a name from a value. A text
// nested past the reader's limit is refused by the reader at the end; here the levels past it
// are only counted.
void ArrivingJson::structure(char c) {
  if (c == '{' || c == '[') {
    if (open_.size() < kMaxJsonDepth)
      open_.push_back(c);
    else
      ++deeper_;
  } else if (c == '}' || c == ']') {
    if (deeper_ > 0)
      --deeper_;
    else if (!open_.empty())
      open_.pop_back();
  }
  if (!is_blank(c)) last_ = c;
}

// In well-formed JSON a string is a value at the top, in an array, or after a colon.
bool ArrivingJson::value_here() const { return open_.empty() || open_.back() == '[' || last_ == ':'; }

// A string up to just past its closing quote; a value that grows past half the text is the
// document.
bool ArrivingJson::in_string(std::string& text, size_t have) {
  const size_t from = i_;
  for (;;) {
    uint64_t word;
    while (i_ + sizeof word <= have) {
      std::memcpy(&word, text.data() + i_, sizeof word);
      if (has_byte(word, '"') || has_byte(word, '\\')) break;
      i_ += sizeof word;
    }
    if (string_is_value_ && !begin_ && 2 * (i_ - string_begin_) > size_) {
      begin_ = string_begin_;
      shortened_.assign(text, 0, string_begin_);
      read_ = string_begin_;
      mode_ = Mode::InDocument;
      return true;
    }
    if (i_ >= have) {
      if (i_ >= size_) mode_ = Mode::Refused;
      return i_ != from || mode_ == Mode::Refused;
    }
    const char c = text[i_];
    if (c == '"') {
      ++i_;
      last_ = '"';
      mode_ = Mode::Between;
      return true;
    }
    i_ += c == '\\' ? 2 : 1;  // the escaped byte is no closing quote
  }
}

// The document's content decoded to the text's start, behind where it is read (decoding never
// lengthens a text), up to its closing quote.
bool ArrivingJson::in_document(std::string& text, size_t have) {
  char* room = text.data();
  size_t r = read_, w = written_;
  const auto stop = [&](bool moved) {
    read_ = r;
    written_ = w;
    return moved;
  };
  for (;;) {
    uint64_t word;
    while (r + sizeof word <= have) {
      std::memcpy(&word, room + r, sizeof word);
      if (!json_detail::plain_word(word) || has_byte(word, '"')) break;
      std::memcpy(room + w, &word, sizeof word);
      w += sizeof word;
      r += sizeof word;
    }
    if (r >= have) {
      if (r >= size_) mode_ = Mode::Refused;
      return stop(mode_ == Mode::Refused);
    }
    const auto c = static_cast<unsigned char>(room[r]);
    if (c == '"') {
      end_ = r;
      i_ = r + 1;
      last_ = '"';
      mode_ = Mode::Between;
      return stop(true);
    }
    if (json_detail::plain_byte(c)) {
      room[w++] = static_cast<char>(c);
      ++r;
      continue;
    }
    // An escape or a character of several bytes: all of it first. Only bytes from `r` on are
    // looked at, which the decoding has not overwritten.
    if (std::min(r + (c == '\\' ? kLongestEscape : kLongestCharacter), size_) > have) return stop(false);
    const std::string_view seen(room, have);
    size_t n = 0;
    if (c == '\\') {
      pending_.clear();
      n = json_detail::escape(seen, r, pending_);
      std::copy(pending_.begin(), pending_.end(), room + w);
      w += pending_.size();
    } else if (c >= 0x80) {
      n = json_detail::utf8_sequence(seen, r);
      std::memmove(room + w, room + r, n);
      w += n;
    }
    if (n == 0) {  // a control character, a bad escape, ill-formed UTF-8
      mode_ = Mode::Refused;
      return stop(true);
    }
    r += n;
  }
}

}  // namespace quor
