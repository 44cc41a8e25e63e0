// The creative inventory: the mod's own tabs and where every block item, item and spawn egg
// is listed. Each element names its tab by a reference, read in this order: "custom:" and the
// name of one of the mod's tabs; one of the game's tab ids; the id or bare name of one of the
// mod's tabs (the first in the document); else the tab its kind belongs in (building blocks,
// ingredients, spawn eggs), so nothing the mod adds is missing from the inventory.
#include <algorithm>
#include <array>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/template.h"

namespace quor::kilngen {

namespace {

// The icon of a custom tab. An item of this mod is its field; any other item is looked up by
// its registry name, so a name the game does not know gives an empty icon instead of code
// that cannot compile.
constexpr std::string_view kDiamond = "net.minecraft.world.item.Items.DIAMOND";
constexpr std::string_view kItemByName =
    R"T(ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("{{namespace}}", "{{path}}")))T";

std::string tab_icon(const Project& p, const TabDoc& tab, const std::vector<std::string>& fields) {
  const auto& icon = tab.icon_item;
  if (!icon.empty()) {
    auto first = icon.find(':'), last = icon.rfind(':');
    std::string ns = first == std::string::npos ? p.mod_id : icon.substr(0, first);
    std::string path = last == std::string::npos ? icon : icon.substr(last + 1);
    if (ns != "minecraft") {
      for (const auto& it : p.items)
        if (sanitize_identifier(it.name.value_or("item"), "item") == path) return java_class_name(to_upper(path)) + ".get()";
      for (const auto& b : p.blocks)
        if (sanitize_identifier(b.name.value_or("block"), "block") == path)
          return java_class_name(to_upper(path)) + "_ITEM.get()";
    }
    if (!is_resource_location_part(ns) || !is_resource_location_part(path)) return std::string(kDiamond);
    return fill(kItemByName, {{"namespace", ns}, {"path", path}});
  }
  if (!fields.empty()) return fields.front() + ".get()";
  return std::string(kDiamond);
}

constexpr std::string_view kTabRegister =
    R"T(    public static final DeferredRegister<CreativeModeTab> CREATIVE_MODE_TABS = DeferredRegister.create(net.minecraft.core.registries.Registries.CREATIVE_MODE_TAB, MODID);
)T";

constexpr std::string_view kTab =
    R"T(    public static final RegistryObject<CreativeModeTab> {{field}} = CREATIVE_MODE_TABS.register("{{id}}", () -> CreativeModeTab.builder().title(Component.translatable("itemGroup." + MODID + ".{{id}}")).icon(() -> new ItemStack({{icon}})).displayItems((params, output) -> {
{{accepts}}    }).build());
)T";

constexpr std::string_view kTabAccept = R"T(        output.accept({{field}}.get());
)T";

constexpr std::string_view kGameTab = R"T(        if (event.getTabKey() == CreativeModeTabs.{{tab}}) {
{{accepts}}        }
)T";

constexpr std::string_view kGameTabAccept = R"T(            event.accept({{field}}.get());
)T";

// The game's tabs in the order the studio lists them.
constexpr std::array<std::string_view, 10> kGameTabs = {"building_blocks", "combat",          "tools_and_utilities",
                                                        "ingredients",     "food_and_drinks", "redstone_blocks",
                                                        "colored_blocks",  "natural_blocks",  "functional_blocks",
                                                        "spawn_eggs"};

// One listed thing: its field in the main class and the tab it asks for.
struct Listed {
  std::string field;
  std::optional<std::string> ref;
  std::string_view kind_tab;
};

std::vector<Listed> listed(const Project& p) {
  std::vector<Listed> out;
  for (const auto& b : p.blocks)
    out.push_back({java_class_name(to_upper(sanitize_identifier(b.name.value_or("block"), "block"))) + "_ITEM",
                   b.creative_tab, "building_blocks"});
  for (const auto& it : p.items)
    out.push_back(
        {java_class_name(to_upper(sanitize_identifier(it.name.value_or("item"), "item"))), it.creative_tab, "ingredients"});
  for (const auto& e : p.entities)
    if (e.spawn_egg)
      out.push_back({java_class_name(to_upper(sanitize_identifier(e.name.value_or("entity"), "entity"))) + "_SPAWN_EGG",
                     e.spawn_egg_tab, "spawn_eggs"});
  return out;
}

bool game_tab(const std::string& ref) { return std::find(kGameTabs.begin(), kGameTabs.end(), ref) != kGameTabs.end(); }

// The mod's tab an element is listed in (its index), or none: it goes to a game's tab.
std::optional<size_t> own_tab(const std::optional<std::string>& ref, const std::vector<TabDoc>& tabs) {
  if (!ref) return std::nullopt;
  for (size_t t = 0; t < tabs.size(); ++t)
    if (in_custom_tab(tabs[t].name, ref)) return t;
  if (game_tab(*ref)) return std::nullopt;
  // A bare name names the tab as the game reads names: "Boom 12" is the tab "boom_12".
  const std::string bare = sanitize_identifier(*ref, "");
  for (size_t t = 0; t < tabs.size(); ++t)
    if (*ref == tabs[t].name || (!bare.empty() && bare == tab_id(tabs[t].name)) || (!tabs[t].id.empty() && *ref == tabs[t].id))
      return t;
  return std::nullopt;
}

}  // namespace

void java_tabs(const Project& p, MainParts& m) {
  const auto all = listed(p);
  std::vector<std::optional<size_t>> own(all.size());
  for (size_t i = 0; i < all.size(); ++i) own[i] = own_tab(all[i].ref, p.creative_tabs);
  if (!p.creative_tabs.empty()) {
    m.tab_section += kTabRegister;
    for (size_t t = 0; t < p.creative_tabs.size(); ++t) {
      const auto& tab = p.creative_tabs[t];
      // Elements find their tab by the name as typed; the game wants a plain registry name.
      const auto id = tab_id(tab.name);
      const auto field = "TAB_" + to_upper(id);
      m.names.field("the main class", field, "creative tab '" + tab.name + "'");
      std::vector<std::string> fields;
      std::string accepts;
      for (size_t i = 0; i < all.size(); ++i)
        if (own[i] == t) {
          fields.push_back(all[i].field);
          accepts += fill(kTabAccept, {{"field", all[i].field}});
        }
      m.tab_section += fill(kTab, {{"field", field}, {"id", id}, {"icon", tab_icon(p, tab, fields)}, {"accepts", accepts}});
    }
    m.has_tabs = true;
  }
  for (auto game : kGameTabs) {
    std::string accepts;
    for (size_t i = 0; i < all.size(); ++i) {
      if (own[i]) continue;
      const auto& ref = all[i].ref;
      if ((ref && game_tab(*ref) ? std::string_view(*ref) : all[i].kind_tab) == game)
        accepts += fill(kGameTabAccept, {{"field", all[i].field}});
    }
    if (!accepts.empty()) m.creative += fill(kGameTab, {{"tab", to_upper(game)}, {"accepts", accepts}});
  }
}

}  // namespace quor::kilngen
