#pragma once
// The JSON reader's way past its own lexer for texts the size of a document: the studio sends
// its document as JSON text inside a command's arguments, and the library's lexer keeps two
// buffers of every text it reads (the decoded text and the raw token) besides the value it
// builds, so tens of megabytes cost three times their size and a character-by-character read.
// Such texts are decoded here in one pass, straight into the value they become.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace quor::json_detail {

// From this length on a string value is decoded ahead of the reader: documents inside
// arguments, never a texture or a name.
inline constexpr size_t kLongText = size_t{4} << 20;

// A value left in the text to be decoded where it stands: its place among the text's string
// values, and where its content begins and ends in the text.
struct InPlace {
  size_t index, begin, end;
};

struct LongTexts {
  std::string shortened;  // the text with each long string value written as ""
  // Each long value's place among the text's string values (names not counted), and the
  // value decoded (empty for the one left in place).
  std::vector<std::pair<size_t, std::string>> values;
  std::optional<InPlace> in_place;
};

// Which plain texts stay in the text they were read from (json.h, parse_lenient_keeping): those
// of at least `at_least` bytes under a name `names` accepts (an array's entries under the
// array's name).
struct KeepTexts {
  bool (*names)(std::string_view name) = nullptr;
  size_t at_least = 0;
};

// The string values of `text` at least `at_least` bytes long, taken out; none when there is no
// such value. A value that is not well-formed (a control character, a bad escape, a lone
// surrogate, ill-formed UTF-8) stays in the text, for the reader to report as it always does.
// With `keep`, the plain values it chooses (printable ASCII, no escape) are taken out as
// stand-ins for their place in `text` instead of being decoded.
// With `in_place` the longest value, when it is more than half of the text and well-formed, is
// left undecoded for decode_in_place (a command's document fills nearly all of its arguments).
std::optional<LongTexts> take_long_texts(std::string_view text, size_t at_least, const KeepTexts& keep = {},
                                         bool in_place = false);

// The value take_long_texts left in place, decoded to the start of `text`, which is cut to it.
void decode_in_place(std::string& text, const InPlace& value);

// The reader (parse_strict, parse_lenient: names given twice allowed in objects opened at most
// `duplicates_to_depth` deep) with string values of `at_least` bytes or more decoded here. The
// reader itself takes megabytes as the bound; the fuzz target sends every text this way.
Json parse_with_long_texts_from(std::string_view text, size_t duplicates_to_depth, size_t at_least,
                                const KeepTexts& keep = {});
// parse_strict_taking with `at_least` as above.
Json parse_strict_taking_from(std::string text, size_t at_least);

// The place among the string values of `text` (names not counted) of the value whose content
// begins at `begin`; none when no string value begins there.
std::optional<size_t> value_index_at(std::string_view text, size_t begin);

// parse_strict_taking of a text whose document was decoded ahead (ArrivingJson, json_arriving.h):
// `shortened` is the text with that value's content left out (its quotes stay, its content
// began at `begin`), `value` the value decoded. Throws JsonError as the reader does.
Json read_taking_at(std::string_view shortened, size_t begin, std::string&& value, size_t at_least);

// The pieces of the decoder that ArrivingJson shares. The length of the well-formed
// UTF-8 sequence at `s[i]` (a byte of 0x80 or more), or 0.
size_t utf8_sequence(std::string_view s, size_t i);
// The escape at `raw[i]` appended to `out`; the length read, or 0 when it is not one JSON has.
size_t escape(std::string_view raw, size_t i, std::string& out);
// The byte tests below are inline: they run once per eight bytes of megabytes of text (the
// readers' long texts, the answers' icons), where a call costs more than the test.
inline constexpr uint64_t kEveryByte = 0x0101010101010101, kHighBits = 0x8080808080808080;
// Whether one of the eight bytes of `w` is `c`: such a byte leaves a borrow in its high bit.
inline bool has_byte(uint64_t w, char c) {
  const uint64_t x = w ^ (kEveryByte * static_cast<unsigned char>(c));
  return ((x - kEveryByte) & ~x & kHighBits) != 0;
}
// Whether none of the eight bytes of `w` needs a look of its own: all printable ASCII, no
// backslash. A byte below 0x20 leaves a borrow in its high bit; one of 0x80 or more is caught by
// its own.
inline bool plain_word(uint64_t w) {
  const uint64_t control = (w - kEveryByte * 0x20) & ~w & kHighBits;
  return ((w & kHighBits) | control) == 0 && !has_byte(w, '\\');
}
// The one-byte form of plain_word: printable ASCII (DEL included), not a backslash.
inline bool plain_byte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '\\'; }

// Whether every byte of `s` is plain (plain_byte) and none a quote: a text that JSON writes as it
// is. Sixty-four bytes are looked at per step, as four compares of sixteen where the processor
// has them, with one branch: the texts looked at are icons of hundreds of kilobytes, and the
// word-at-a-time test cost more than copying them.
inline bool plain_text(std::string_view s) {
  using Bytes = signed char __attribute__((vector_size(16)));
  // As signed bytes, everything from 0x80 on is below 0x20 too.
  const auto escaped = [](const char* p) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return (v < 0x20) | (v == '"') | (v == '\\');
  };
  size_t i = 0;
  for (; s.size() - i >= 64; i += 64) {
    const Bytes any = escaped(s.data() + i) | escaped(s.data() + i + 16) | escaped(s.data() + i + 32) |
                      escaped(s.data() + i + 48);
    uint64_t half[2];
    std::memcpy(half, &any, sizeof half);
    if ((half[0] | half[1]) != 0) return false;
  }
  for (; i < s.size(); ++i)
    if (!plain_byte(static_cast<unsigned char>(s[i])) || s[i] == '"') return false;
  return true;
}

// The stand-in of a text kept in place: a byte the reader never lets into a text (0xFF is no
// UTF-8), then the text's address and length.
inline constexpr char kStandInMark = '\xFF';
inline constexpr size_t kStandInSize = 1 + sizeof(const char*) + sizeof(uint64_t);
std::string kept_stand_in(std::string_view text);

}  // namespace quor::json_detail
