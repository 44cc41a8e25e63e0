#pragma once
// The generator's naming rules: every identifier, file name and translation key of a
// generated mod is derived from the names the user typed by these functions, and the small
// text helpers used when hand-written Java is placed into generated classes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "kilngen/doc.h"

namespace quor::kilngen {

// Lower-cases (full Unicode mapping), turns every character that is not an ASCII letter or
// digit into one "_", trims "_" at both ends; the fallback when nothing is left.
std::string sanitize_identifier(std::string_view text, std::string_view fallback);

// `text` without the white space the studio's page trims from a text it reads (what
// JavaScript's trim removes: blanks, tabs, line ends, the no-break and other Unicode spaces and
// the byte-order mark), so both generators read a reference typed with blanks around it alike.
std::string_view trim_as_page(std::string_view text);

// The key a reference names an element by: its name as the game reads it, "" when the text
// holds no name at all. A reference and an element of one key are one.
std::string ref_key(std::string_view text);

// The parts of `text` between `sep`, each through sanitize_identifier with an empty
// fallback, empty results left out.
std::vector<std::string> sanitized_segments(std::string_view text, char sep);

// Splits at "_", upper-cases the first character of each part (full Unicode mapping),
// joins them; "X" when nothing is left.
std::string to_pascal_case(std::string_view text);

// The name of a block state property as the game accepts it ([a-z0-9_]): the name through
// sanitize_identifier, "unnamed" when nothing is left (as the exports name it). Java and the
// blockstate file use it.
std::string property_name(std::string_view name);

// A namespace or path of a resource location the game accepts: not empty, only [a-z0-9_-./].
bool is_resource_location_part(std::string_view s);

// A creative tab's registry name: the tab name through sanitize_identifier, "custom_tab"
// when nothing is left. Its field, title key and translation use it.
std::string tab_id(std::string_view name);

// The mod id the loader accepts (^[a-z][a-z0-9_]{1,63}$) from a sanitised id: "mod_" in
// front of a leading digit, "_mod" after an id of one character, cut to 64 characters.
std::string loader_mod_id(std::string id);

// A Java int from a wider value: values beyond the int range become its nearest end.
int64_t clamp_int(int64_t v);
int64_t clamp_int(uint64_t v);

// Keeps "_", ASCII digits and ASCII letters.
std::string keep_identifier_chars(std::string_view text);

// Every character through the Unicode upper-case mapping (for ids: plain ASCII).
std::string to_upper(std::string_view text);

// The class name of a hand-written class: identifier characters, Pascal case,
// "CustomClass" when empty, "_" in front when it starts with a digit.
std::string custom_class_name(std::string_view name);

// A package name part made from an id: "_" in front of a leading digit or a Java keyword,
// so "3d_mod" or "new" still form a valid package.
std::string java_package_segment(std::string_view id);

std::string indent_lines(std::string_view code, int width);
std::string indent_lines_terminated(std::string_view code);
std::string drop_result_returns(std::string_view code);
std::string strip_package_line(std::string_view code);

// A JSON number that is a whole number fitting int64, or a decimal integer text with an
// optional sign.
std::optional<int64_t> json_integer(const Json& v);

// Number of "slot" elements of a screen.
int64_t slot_count(const GuiDoc& screen);
// Number of "slot" elements of the first screen named `gui_name`; 27 when there is no such
// screen or it has no element list. The second form gives nothing instead of 27.
int64_t gui_slot_count(const std::vector<GuiDoc>& gui_screens, std::string_view gui_name);
std::optional<int64_t> gui_slot_count_opt(const std::vector<GuiDoc>& gui_screens, std::string_view gui_name);

bool in_custom_tab(std::string_view tab_name, const Json& creative_tab_ref);
bool in_custom_tab(std::string_view tab_name, const std::optional<std::string>& creative_tab_ref);
std::string custom_tab_name(std::string_view reference);

}  // namespace quor::kilngen
