#include "kilngen/references.h"

#include <algorithm>
#include <set>

#include "base/error.h"
#include "kilngen/naming.h"

namespace quor::kilngen {

namespace {

// Names are compared as the mod will use them: "Ruby Ore" and "ruby_ore" are one element.
std::string key_of(std::string_view name) { return sanitize_identifier(name, ""); }

class Finder {
 public:
  explicit Finder(const Project& p) : p_(p) {
    for (const auto& b : p.blocks) blocks_.insert(key_of(b.name.value_or("")));
    items_ = blocks_;
    for (const auto& it : p.items) items_.insert(key_of(it.name.value_or("")));
  }

  // An item id: only one under the mod's own namespace (as typed or as the loader's) is checked.
  void item_id(const std::string& owner, const char* field, std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return;
    const auto ns = text.substr(0, colon);
    if (ns != p_.chosen_mod_id && ns != p_.mod_id) return;
    if (!items_.contains(key_of(text.substr(colon + 1)))) add(owner, field, text);
  }

  // A block or item named bare (a tab's icon), or by an item id.
  void item_name(const std::string& owner, const char* field, std::string_view text) {
    if (text.find(':') != std::string_view::npos) return item_id(owner, field, text);
    if (!items_.contains(key_of(text))) add(owner, field, text);
  }

  void block_name(const std::string& owner, const char* field, std::string_view text) {
    if (!blocks_.contains(key_of(text))) add(owner, field, text);
  }

  std::vector<MissingReference> found;

 private:
  void add(const std::string& owner, const char* field, std::string_view text) {
    found.push_back({owner, field, std::string(text)});
  }

  const Project& p_;
  std::set<std::string> blocks_, items_;
};

void recipes(const Project& p, Finder& f) {
  for (const auto& r : p.recipes) {
    const auto owner = element_owner("recipe", r.name, "");
    f.item_id(owner, "result", r.result);
    for (const auto& [letter, item] : r.key) f.item_id(owner, "ingredient", item);
    for (const auto& i : r.ingredients)
      if (i) f.item_id(owner, "ingredient", *i);
    for (const auto* part : {&r.smithing_base, &r.smithing_addition, &r.smithing_template})
      if (*part) f.item_id(owner, "smithing part", **part);
  }
}

std::string tempt_item(const GoalChoice& g) {
  if (g.kind != "tempt" || !g.params.is_object()) return {};
  auto item = g.params.find("item");
  if (item == g.params.end() || !item->is_string()) return {};
  // Trimmed as the page trims it, so a no-break space around the id is no part of it here either.
  return std::string(trim_as_page(item->get_ref<const std::string&>()));
}

void elements(const Project& p, Finder& f) {
  for (const auto& b : p.blocks)
    if (b.is_ore && !b.ore.drops_self && !b.ore.custom_drop_item.empty())
      f.item_id(element_owner("block", b.name, ""), "ore drop", b.ore.custom_drop_item);
  for (const auto& e : p.entities) {
    const auto owner = element_owner("entity", e.name, "");
    for (const auto& d : e.drops) f.item_id(owner, "drop", d);
    for (const auto& g : e.ai_goals) f.item_id(owner, "tempt goal item", tempt_item(g));
  }
  for (const auto& t : p.creative_tabs)
    if (!t.icon_item.empty())
      f.item_name(element_owner("creative tab", std::optional<std::string>(t.name), ""), "icon", t.icon_item);
  for (const auto& g : p.gui_screens)
    if (g.linked_block && !g.linked_block->empty())
      f.block_name(element_owner("GUI screen", g.name, ""), "linked block", *g.linked_block);
}

}  // namespace

std::vector<MissingReference> missing_references(const Project& p) {
  Finder f(p);
  recipes(p, f);
  elements(p, f);
  return std::move(f.found);
}

void check_references(const Project& p) {
  const auto missing = missing_references(p);
  if (missing.empty()) return;
  const auto& m = missing.front();
  std::string more = missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) + " more)" : "";
  throw AppError::other("Failed to generate: " + m.owner + ": its " + m.field + " '" + m.reference +
                        "' names no element of the project; choose an existing one or remove the reference" + more);
}

}  // namespace quor::kilngen
