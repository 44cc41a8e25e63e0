// What kind of property the block class declares for each of a block's state properties, and
// the constants of a property that lists its own values. The Java and the blockstate file
// both read them, so the file names exactly the states the class declares.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "kilngen/naming.h"
#include "kilngen/steps.h"

namespace quor::kilngen {

namespace {

// A listed value as the studio's page writes it: a text as typed, a number as the page prints
// it (2.0 as "2"), so that both generators name the same states.
std::optional<std::string> listed_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e21) {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, d == 0 ? 0.0 : d, std::chars_format::fixed, 0);
      return std::string(buf, r.ptr);
    }
  }
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

}  // namespace

std::vector<std::string> listed_game_names(const BlockProperty& prop) {
  std::vector<std::string> out;
  if (prop.values.is_array())
    for (const auto& v : prop.values)
      if (auto typed = listed_text(v)) {
        // "Red" and "red" are one state to the game; the first listed text stands for both.
        std::string game = sanitize_identifier(*typed, "unnamed");
        if (std::find(out.begin(), out.end(), game) == out.end()) out.push_back(std::move(game));
      }
  return out;
}

StateKind state_kind(const BlockProperty& prop) {
  if (prop.type == "boolean") return StateKind::boolean;
  if (prop.type == "int") return StateKind::integer;
  // A property without a type (the assistant writes such) is what its values say: true and false
  // (or nothing) make a boolean, anything else ("red", "green") an enum of those values, as the
  // exports read it. Only a type given as "boolean" makes a boolean of other values.
  if (!prop.type || prop.type->empty()) {
    const auto listed = listed_game_names(prop);
    if (std::all_of(listed.begin(), listed.end(), [](const std::string& v) { return v == "true" || v == "false"; }))
      return StateKind::boolean;
  }
  // The game knows a property by its name in [a-z0-9_]: "Facing" is the facing as well.
  if (property_name(prop.name) == "facing") return StateKind::facing;
  return StateKind::text;
}

std::vector<std::string> enum_values(const BlockProperty& prop) {
  auto out = listed_game_names(prop);
  // An enum without constants cannot hold a state: the game refuses such a property.
  if (out.empty()) out.emplace_back("none");
  return out;
}

std::string enum_default(const BlockProperty& prop, const std::vector<std::string>& values) {
  if (auto typed = listed_text(prop.default_value)) {
    std::string game = sanitize_identifier(*typed, "unnamed");
    if (std::find(values.begin(), values.end(), game) != values.end()) return game;
  }
  return values.front();
}

}  // namespace quor::kilngen
