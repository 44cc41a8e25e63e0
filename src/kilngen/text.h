#pragma once
// Text forms of values inside generated files: numbers written the same on every machine
// (no locale, no exponent, shortest form that reads back), and display names escaped for
// each language they land in so a quote or backslash never breaks the file.
#include <string>
#include <string_view>

namespace quor::kilngen {

// Plain decimal, fewest digits that read back as the same double, no exponent, no ".0"
// for whole values: 2 -> "2", 1.5 -> "1.5", 0.1 -> "0.1", 1e6 -> "1000000".
std::string shortest_decimal(double v);
// A Java float literal ("1.5f"): the shortest decimal of the value, kept inside the float
// range so the literal always compiles (a huge value becomes the largest float, a tiny one 0).
std::string float_literal(double v);
// Exactly `decimals` digits after the point ("0.600").
std::string fixed_decimal(double v, int decimals);

// The content of a JSON string literal, quotes included.
std::string json_string(std::string_view s);
// Inside '...' in Groovy/Gradle: backslash, single quote and line breaks escaped.
std::string groovy_single_quoted(std::string_view s);
// Inside "..." in TOML (a basic string).
std::string toml_basic(std::string_view s);
// Inside "..." in Java source: quotes, backslashes, line breaks and control characters.
std::string java_string_content(std::string_view s);

}  // namespace quor::kilngen
