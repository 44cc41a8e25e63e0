#pragma once
// The JSON reader for a text that is still arriving: a command's arguments read while the
// request body that carries them is being received (quorctl serve).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace quor {

// parse_strict_taking of a text fed to it while it arrives: its whole size is known from the
// start and its bytes come front to back, a piece at a time, into one string that may move as it
// grows. Each piece is looked at once, as it comes, and no thread waits for the next: whoever
// receives the text calls advance() after each piece. A string value that fills more than half
// of the text (the studio's document) is decoded within the text's own room while the rest
// arrives, so little is left to do once the last byte has come.
class ArrivingJson {
 public:
  explicit ArrivingJson(size_t size);
  ArrivingJson(size_t size, size_t at_least);

  // Reads on through what has come: `text` holds the text's first bytes (at most its size),
  // those read before as earlier calls left them. Only bytes past what was read are looked at,
  // so a call per piece costs that piece.
  void advance(std::string& text);
  // The value once the whole text has come (`text` as the calls above left it, grown to the
  // size), or none when it is no JSON or never came whole. The text is spent either way.
  std::optional<Json> finish(std::string& text);

 private:
  enum class Mode { Between, InString, InDocument, Ended, Refused };
  bool between(const std::string& text, size_t have);
  bool in_string(std::string& text, size_t have);
  bool in_document(std::string& text, size_t have);
  void structure(char c);
  bool value_here() const;

  size_t size_;
  size_t at_least_;
  Mode mode_ = Mode::Between;
  size_t i_ = 0;  // the scan's place
  std::vector<char> open_;
  size_t deeper_ = 0;
  char last_ = 0;
  // The string being scanned: where its content began and whether it is a value.
  size_t string_begin_ = 0;
  bool string_is_value_ = false;
  // The document, once found: where its content began and its closing quote is, what came
  // before it (and later after it), how far it has been read and its decoded length at the
  // text's start.
  std::optional<size_t> begin_;
  size_t end_ = 0;
  std::string shortened_;
  size_t read_ = 0;
  size_t written_ = 0;
  std::string pending_;  // an escape's decoded bytes
};

}  // namespace quor
