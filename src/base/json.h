#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quor {

// Keys keep insertion order everywhere: records are written in their declared field order.
using Json = nlohmann::ordered_json;

// A JSON reading failure with the reader's own description (the detail of "JSON-Fehler: ").
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No document the launcher reads nests deeper than this; a deeper one is refused while it is
// read, so no value in the program is deeper (copying a value recurses once per level).
inline constexpr size_t kMaxJsonDepth = 512;

// The only readers of JSON text in the program: every document, whether from a file, a page,
// a service or a child process, is read by one of these, so none can nest deeper than
// the cap or cost more than its own length (a check in the tests keeps the library's own
// parse functions out of every other file).
//
// Parses one JSON value. Anything but white space after it, a key given twice in one
// object, ill-formed UTF-8 or nesting deeper than kMaxJsonDepth is an error. Throws
// JsonError with the reader's text ("parse error at line 1, column 2: ...").
Json parse_strict(std::string_view text);
// parse_strict of a text the caller gives up (a command's arguments as received): a string
// value of megabytes that fills most of it (the studio's document) is decoded within the
// text's own room and becomes the value, neither copied nor given fresh memory.
Json parse_strict_taking(std::string&& text);
// The same for outside documents, where a name given twice in one object is legal: the
// later value counts, in the place of the first.
Json parse_lenient(std::string_view text);
// Between the two: a name may repeat in the outermost object only (an answer keyed by
// hashes, where the service may name one hash twice), never in the objects inside it.
Json parse_lenient_outermost(std::string_view text);
// parse_lenient for a caller that keeps `text` alive while it uses the value (the studio's
// generator with its document): a string value of 1 KiB or more that is plain printable ASCII
// without escapes (a texture or a sound as a data URL), under a name `keep` accepts (an
// array's entries under the array's name), is not copied out of `text`: it becomes a short
// stand-in, which kept_text() turns back into the text. Every other value is read as
// parse_lenient reads it.
Json parse_lenient_keeping(std::string_view text, bool (*keep)(std::string_view name));
// The text a string value stands for: for a stand-in of parse_lenient_keeping a view into the
// text it was read from, for any other value the value itself. A stand-in starts with a byte
// the readers never let into a text, so no document can forge one.
std::string_view kept_text(const std::string& value);

// Two-space pretty form, ": " after keys, "[]"/"{}" for empty containers, no newline at
// the end, non-ASCII written as UTF-8. This is the byte form of every file the launcher owns.
std::string to_pretty(const Json& j);
std::string to_compact(const Json& j);

// "string \"abc\"", "integer `5`", "boolean `true`", "null", "map", "sequence", ...
std::string describe_json_value(const Json& v);
// "invalid type: integer `5`, expected a string"
std::string invalid_type(const Json& v, std::string_view expected);

// Conversions used by readers and the argument binder; throw JsonError on mismatch.
std::string json_as_text(const Json& v);
bool json_as_bool(const Json& v);
uint32_t json_as_u32(const Json& v);
uint64_t json_as_u64(const Json& v);
// A whole number inside the signed 64-bit range (no fraction).
int64_t json_as_i64(const Json& v);
// Any JSON number.
double json_as_f64(const Json& v);
std::vector<std::string> json_as_texts(const Json& v);

// Tolerant reads of outside documents (a mod's metadata, a service's answer, a studio
// document), where a value of the wrong type counts as not given.
// The member `key` of `obj`; none when `obj` is no object or has no such member.
const Json* find_member(const Json& obj, std::string_view key);
// The same as a value: JSON null when there is none.
const Json& member_or_null(const Json& obj, std::string_view key);
// The text at `key`; none when the member is missing or not a text.
const std::string* find_text(const Json& obj, std::string_view key);
// The text at `key`, or `def` when the member is missing or not a text.
std::string text_or(const Json& obj, std::string_view key, std::string_view def = {});

}  // namespace quor
