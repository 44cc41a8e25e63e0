// parse_strict_arriving (json_arriving.h): a text read front to back while it is still arriving. The
// scan follows only what decides where values are (strings, and the containers and colons
// around them); once a string value has grown past half the text it can only be the document,
// and from there it is decoded to the text's start as its bytes come. When the last byte has
// come, what is left is the short rest of the text, read by the reader as parse_strict_taking
// reads it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_arriving.h"
#include "base/json_long_texts.h"

namespace quor::json_detail {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The longest escape (a surrogate pair) and the longest UTF-8 sequence.
constexpr size_t kLongestEscape = 12, kLongestCharacter = 4;

class ArrivingScan {
 public:
  ArrivingScan(std::string& text, const std::function<size_t(size_t)>& arrived, size_t at_least, size_t piece)
      : text_(text), size_(text.size()), arrived_(arrived), at_least_(at_least), piece_(piece) {}

  std::optional<Json> run() {
    while (i_ < size_) {
      if (i_ >= have_ && !have(i_ + 1)) return std::nullopt;
      const char c = text_[i_++];
      // The reader ends a text at a NUL byte outside a string and looks no further; it still
      // takes the text whole, so the rest must have come.
      if (c == '\0') {
        if (!have(size_)) return std::nullopt;
        break;
      }
      if (c != '"') {
        structure(c);
        continue;
      }
      if (!string(value_here())) return std::nullopt;
      last_ = '"';
    }
    try {
      if (!begin_) return parse_strict_taking_from(std::move(text_), at_least_);
      shortened_.append(text_, end_, size_ - end_);
      text_.resize(written_);
      return read_taking_at(shortened_, *begin_, std::move(text_), at_least_);
    } catch (const JsonError&) {
      return std::nullopt;
    }
  }

 private:
  // Whether the first `n` bytes (at most the whole text) are there; false once it ended short.
  // Each wait asks for a good piece more, so the scan is not woken for every small read.
  bool have(size_t n) {
    n = std::min(n, size_);
    if (n <= have_) return true;
    have_ = std::min(arrived_(std::min(std::max(n, have_ + piece_), size_)), size_);
    return have_ >= n;
  }

  // The containers open and the last byte of structure, for telling a name from a value. A text
  // nested past the reader's limit is refused by the reader at the end; here the levels past it
  // are only counted.
  void structure(char c) {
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
  bool value_here() const { return open_.empty() || open_.back() == '[' || last_ == ':'; }

  // A string from just past its opening quote to just past its closing one; a value that grows
  // past half the text is the document. False when the text ended short or is no JSON.
  bool string(bool value) {
    const size_t begin = i_;
    for (;;) {
      uint64_t word;
      while (i_ + sizeof word <= have_) {
        std::memcpy(&word, text_.data() + i_, sizeof word);
        if (has_byte(word, '"') || has_byte(word, '\\')) break;
        i_ += sizeof word;
      }
      if (value && !begin_ && 2 * (i_ - begin) > size_) return document(begin);
      if (i_ >= have_) {
        if (i_ >= size_ || !have(i_ + 1)) return false;
        continue;
      }
      const char c = text_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      i_ += c == '\\' ? 2 : 1;  // the escaped byte is no closing quote
    }
  }

  // The document's content decoded to the text's start, behind where it is read (decoding never
  // lengthens a text), from `begin` to its closing quote; what came before it is kept first.
  bool document(size_t begin) {
    begin_ = begin;
    shortened_.assign(text_, 0, begin);
    char* w = text_.data();
    size_t r = begin;
    std::string pending;  // an escape's decoded bytes
    for (;;) {
      uint64_t word;
      while (r + sizeof word <= have_) {
        std::memcpy(&word, text_.data() + r, sizeof word);
        if (!plain_word(word) || has_byte(word, '"')) break;
        std::memcpy(w, &word, sizeof word);
        w += sizeof word;
        r += sizeof word;
      }
      if (r >= have_) {
        if (r >= size_ || !have(r + 1)) return false;
        continue;
      }
      const auto c = static_cast<unsigned char>(text_[r]);
      if (c == '"') {
        end_ = r;
        i_ = r + 1;
        written_ = static_cast<size_t>(w - text_.data());
        return true;
      }
      if (plain_byte(c)) {
        *w++ = static_cast<char>(c);
        ++r;
        continue;
      }
      // An escape or a character of several bytes: all of it first. Only bytes from `r` on are
      // looked at, which the decoding has not overwritten.
      if (!have(r + (c == '\\' ? kLongestEscape : kLongestCharacter))) return false;
      const std::string_view seen(text_.data(), have_);
      size_t n = 0;
      if (c == '\\') {
        pending.clear();
        n = escape(seen, r, pending);
        w = std::copy(pending.begin(), pending.end(), w);
      } else if (c >= 0x80) {
        n = utf8_sequence(seen, r);
        std::memmove(w, text_.data() + r, n);
        w += n;
      }
      if (n == 0) return false;  // a control character, a bad escape, ill-formed UTF-8
      r += n;
    }
  }

  std::string& text_;
  const size_t size_;
  const std::function<size_t(size_t)>& arrived_;
  const size_t at_least_;
  const size_t piece_;
  size_t have_ = 0;  // bytes known to be there
  size_t i_ = 0;     // the scan's place
  std::vector<char> open_;
  size_t deeper_ = 0;
  char last_ = 0;
  // The document, once found: where its content began and its closing quote is, what came
  // before it (and later after it), and its decoded length at the text's start.
  std::optional<size_t> begin_;
  size_t end_ = 0;
  std::string shortened_;
  size_t written_ = 0;
};

}  // namespace

std::optional<Json> parse_strict_arriving_from(std::string& text, const std::function<size_t(size_t)>& arrived,
                                               size_t at_least, size_t piece) {
  return ArrivingScan(text, arrived, at_least, std::max<size_t>(piece, 1)).run();
}

}  // namespace quor::json_detail

namespace quor {

// What the scan waits for at least, when it waits for more of its text.
constexpr size_t kArrivingPiece = size_t{256} << 10;

std::optional<Json> parse_strict_arriving(std::string& text, const std::function<size_t(size_t)>& arrived) {
  return json_detail::parse_strict_arriving_from(text, arrived, json_detail::kLongText, kArrivingPiece);
}

}  // namespace quor
