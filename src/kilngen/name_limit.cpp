#include "kilngen/name_limit.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "kilngen/naming.h"

namespace quor::kilngen {

namespace embedded {
extern const std::string_view name_limit;  // shared/name_limit.json
}  // namespace embedded

size_t longest_name() {
  static const size_t limit = parse_strict(embedded::name_limit).at("longestName").get<size_t>();
  return limit;
}

namespace {

// The name as the game reads it, shortened as the page shows a long name ("xxx…xxx").
std::string shown(const std::string& id) {
  return id.size() > 48 ? id.substr(0, 24) + "\u2026" + id.substr(id.size() - 20) : id;
}

std::string id_of(const std::optional<std::string>& name, std::string_view fallback) {
  return sanitize_identifier(name.value_or(std::string(fallback)), fallback);
}

// `owner` says whose name it is ("block 'lamp' property"), `id` the name as the game reads it.
void check(const std::string& owner, const std::string& id) {
  if (id.size() <= longest_name()) return;
  throw AppError::other("Failed to generate: " + owner + " '" + shown(id) + "' has a name of " + std::to_string(id.size()) +
                        " characters, more than the " + std::to_string(longest_name()) +
                        " the studio takes; give it a shorter name");
}

template <class Docs>
void check_all(const char* kind, const Docs& docs, std::string_view fallback) {
  for (const auto& d : docs) check(kind, id_of(d.name, fallback));
}

}  // namespace

void check_name_lengths(const Project& p) {
  for (const auto& b : p.blocks) {
    const auto block = id_of(b.name, "block");
    check("block", block);
    for (const auto& prop : b.properties) check("block '" + shown(block) + "' property", id_of(prop.name, ""));
  }
  check_all("item", p.items, "item");
  check_all("entity", p.entities, "entity");
  check_all("recipe", p.recipes, "recipe");
  check_all("GUI screen", p.gui_screens, "gui");
  check_all("creative tab", p.creative_tabs, "custom_tab");
  check_all("sound", p.custom_sounds, "custom_sound");
  check_all("custom class", p.custom_classes, "CustomClass");
}

}  // namespace quor::kilngen
