/*
 * Resolves references from one element to another and collects those that name nothing. Finder
 * keeps the project and a set of block keys. recipes and then elements walk the project and call
 * its checks, which append to found, so recipe problems are listed first. tab_ref resolves a
 * creative-tab reference on its own and is also used by Finder. check_references stops the run on
 * the first missing reference.
 */
#include "kilngen/references.h"

#include <algorithm>
#include <set>

#include "base/error.h"
#include "kilngen/naming.h"

namespace quor::kilngen {

namespace {

bool game_tab(std::string_view id) { return std::find(kGameTabs.begin(), kGameTabs.end(), id) != kGameTabs.end(); }

class Finder {
 public:
  // A block without a name adds the key "", which block_name rejects anyway.
  explicit Finder(const Project& p) : p_(p) {
    for (const auto& b : p.blocks) blocks_.insert(ref_key(b.name.value_or("")));
  }

  // An item id: only one under the mod's own namespace is checked.
  void item_id(const std::string& owner, const char* field, std::string_view text) {
    // When own_key gives nothing, the text is not checked at all.
    const auto key = p_.own_key(text);
    if (key && !p_.own_item(*key)) add(owner, field, text);
  }

  // An item named bare (a tab's icon), or by an item id.
  void item_name(const std::string& owner, const char* field, std::string_view text) {
    // A colon marks an item id; a bare name is matched by its key among the mod's own items.
    if (text.find(':') != std::string_view::npos) return item_id(owner, field, text);
    if (!p_.own_item(ref_key(text))) add(owner, field, text);
  }

  void block_name(const std::string& owner, const char* field, std::string_view text) {
    const auto key = ref_key(text);
    if (key.empty() || !blocks_.contains(key)) add(owner, field, text);
  }

  void tab(const std::string& owner, const char* field, const std::optional<std::string>& ref) {
    // tab_ref returns kMissing only for a non-empty ref, so *ref holds text here.
    if (tab_ref(ref, p_.creative_tabs).kind == TabRef::kMissing) add(owner, field, *ref);
  }

  std::vector<MissingReference> found;

 private:
  void add(const std::string& owner, const char* field, std::string_view text) {
    found.push_back({owner, field, std::string(text)});
  }

  const Project& p_;
  std::set<std::string> blocks_;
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

// The result is empty for goals other than tempt and for an item that is missing or not a string.
std::string tempt_item(const GoalChoice& g) {
  if (g.kind != "tempt" || !g.params.is_object()) return {};
  auto item = g.params.find("item");
  if (item == g.params.end() || !item->is_string()) return {};
  // Trimmed as the page trims it, so a no-break space around the id is no part of it here either.
  return std::string(trim_as_page(item->get_ref<const std::string&>()));
}

void elements(const Project& p, Finder& f) {
  for (const auto& b : p.blocks) {
    const auto owner = element_owner("block", b.name, "");
    if (b.is_ore && !b.ore.drops_self && !b.ore.custom_drop_item.empty())
      f.item_id(owner, "ore drop", b.ore.custom_drop_item);
    f.tab(owner, "creative tab", b.creative_tab);
  }
  for (const auto& it : p.items) f.tab(element_owner("item", it.name, ""), "creative tab", it.creative_tab);
  for (const auto& e : p.entities) {
    const auto owner = element_owner("entity", e.name, "");
    for (const auto& d : e.drops) f.item_id(owner, "drop", d);
    for (const auto& g : e.ai_goals) f.item_id(owner, "tempt goal item", tempt_item(g));
    if (e.spawn_egg) f.tab(owner, "spawn egg tab", e.spawn_egg_tab);
  }
  for (const auto& t : p.creative_tabs)
    if (!t.icon_item.empty())
      f.item_name(element_owner("creative tab", std::optional<std::string>(t.name), ""), "icon", t.icon_item);
  for (const auto& g : p.gui_screens)
    if (g.linked_block && !g.linked_block->empty())
      f.block_name(element_owner("GUI screen", g.name, ""), "linked block", *g.linked_block);
}

}  // namespace

// Example order: "combat" matches the game tab at the exact-id test, while "Combat" first looks
// for a mod tab whose name keys to "combat" and only then falls back to the game's. by_key with an
// empty key finds nothing, so a name that sanitizes away is reported missing.
TabRef tab_ref(const std::optional<std::string>& ref, const std::vector<TabDoc>& tabs) {
  if (!ref || ref->empty()) return {};
  const auto by_key = [&](const std::string& key) -> TabRef {
    for (size_t t = 0; t < tabs.size() && !key.empty(); ++t)
      if (ref_key(tabs[t].name) == key) return {TabRef::kOwn, t, {}};
    return {TabRef::kMissing, 0, {}};
  };
  if (ref->starts_with("custom:")) {
    // A "custom:" name with no matching tab gives kNoTab, not kMissing, so the element is listed
    // nowhere and no error is raised.
    auto own = by_key(ref_key(std::string_view(*ref).substr(7)));
    return own.kind == TabRef::kOwn ? own : TabRef{TabRef::kNoTab, 0, {}};
  }
  if (game_tab(*ref)) return {TabRef::kGame, 0, *ref};
  for (const auto& t : tabs)
    if (!t.id.empty() && t.id == *ref) return by_key(ref_key(t.name));
  const auto key = ref_key(*ref);
  if (auto own = by_key(key); own.kind == TabRef::kOwn) return own;
  if (game_tab(key)) return {TabRef::kGame, 0, key};
  return {TabRef::kMissing, 0, {}};
}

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
  // The count adds every reference beyond the first: three missing gives " (and 2 more)".
  std::string more = missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) + " more)" : "";
  throw AppError::other("Failed to generate: " + m.owner + ": its " + m.field + " '" + m.reference +
                        "' names no element of the project; choose an existing one or remove the reference" + more);
}

}  // namespace quor::kilngen
