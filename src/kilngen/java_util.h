#pragma once
// Small text forms shared by the entity and model code of the generator.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/json.h"
#include "kilngen/text.h"

namespace quor::kilngen::jtext {

// A float literal ("1.5f").
inline std::string f(double v) { return float_literal(v); }
// A float literal with a fixed number of decimals, kept inside the float range.
inline std::string ff(double v, int decimals) {
  const double max = std::numeric_limits<float>::max();
  if (!std::isfinite(v)) v = 0;
  return fixed_decimal(std::clamp(v, -max, max), decimals) + "f";
}
// A Java string literal, quotes included.
inline std::string lit(const std::string& s) { return "\"" + java_string_content(s) + "\""; }

// A JSON number, or the default; an entry of a list of numbers; a number cut to a Java int.
inline double num(const Json& v, double def) { return v.is_number() ? v.get<double>() : def; }
inline double at(const Json& list, size_t i, double def) {
  return list.is_array() && i < list.size() ? num(list[i], def) : def;
}
inline int64_t cut(const Json& v) {
  if (!v.is_number()) return 0;
  double d = v.get<double>();
  if (!std::isfinite(d)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

}  // namespace quor::kilngen::jtext
