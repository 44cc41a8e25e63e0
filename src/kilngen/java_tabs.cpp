// The creative inventory: the mod's own tabs and where every block item, item and spawn egg
// is listed. Each element names its tab by a reference, read as references.cpp reads it (one
// of the mod's tabs in any spelling of its name, or one of the game's); without one it goes to
// the tab its kind belongs in (building blocks, ingredients, spawn eggs). One that names a tab
// of the mod that is gone ("custom:gems" without a tab "gems") is listed in no tab.
#include <algorithm>
#include <array>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/references.h"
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
    // A bare name is one of the mod's items, by the key the references are read by.
    const bool bare = icon.find(':') == std::string::npos;
    const auto key = bare ? std::optional<std::string>(ref_key(icon)) : p.own_key(icon);
    if (key)
      if (const auto* item = p.own_item(*key)) return own_item_field(*item) + ".get()";
    const auto colon = icon.find(':');
    const std::string ns = bare ? p.mod_id : icon.substr(0, colon), path = bare ? icon : icon.substr(colon + 1);
    if (!is_resource_location_part(ns) || !is_resource_location_part(path)) return std::string(kDiamond);
    return fill(kItemByName, {{"namespace", ns}, {"path", path}});
  }
  if (!fields.empty()) return fields.front() + ".get()";
  return std::string(kDiamond);
}

// A tab of the mod, in the register class ModCreativeTabs (java_main.cpp).
constexpr std::string_view kTab =
    R"T(    public static final RegistryObject<CreativeModeTab> {{field}} = creativeTabs.register("{{id}}", () -> CreativeModeTab.builder().title(Component.translatable("itemGroup.{{mod_id}}.{{id}}")).icon(() -> new ItemStack({{icon}})).displayItems((params, output) -> {
{{accepts}}    }).build());
)T";

constexpr std::string_view kTabAccept = R"T(        output.accept({{field}}.get());
)T";

constexpr std::string_view kGameTab = R"T(        if (event.getTabKey() == net.minecraft.world.item.CreativeModeTabs.{{tab}}) {
{{accepts}}        }
)T";

constexpr std::string_view kGameTabAccept = R"T(            event.accept({{field}}.get());
)T";

// One listed thing: its field as the main class and ModCreativeTabs name it (ModItems.GEM) and the tab it asks for.
struct Listed {
  std::string field;
  std::optional<std::string> ref;
  std::string_view kind_tab;
};

std::vector<Listed> listed(const Project& p) {
  std::vector<Listed> out;
  const auto field = [](const std::optional<std::string>& name, const char* fallback) {
    return "ModItems." + java_class_name(to_upper(sanitize_identifier(name.value_or(fallback), fallback)));
  };
  for (const auto& b : p.blocks) out.push_back({field(b.name, "block"), b.creative_tab, "building_blocks"});
  for (const auto& it : p.items) out.push_back({field(it.name, "item"), it.creative_tab, "ingredients"});
  for (const auto& e : p.entities)
    if (e.spawn_egg) out.push_back({field(e.name, "entity") + "_SPAWN_EGG", e.spawn_egg_tab, "spawn_eggs"});
  return out;
}

// The mod's tab an element is listed in (its index), or none: it goes to a game's tab. A
// reference that names nothing has stopped the run before (references.cpp).
std::optional<size_t> own_tab(const std::optional<std::string>& ref, const std::vector<TabDoc>& tabs) {
  const auto t = tab_ref(ref, tabs);
  return t.kind == TabRef::kOwn ? std::optional<size_t>(t.tab) : std::nullopt;
}

}  // namespace

void java_tabs(const Project& p, MainParts& m) {
  const auto all = listed(p);
  std::vector<std::optional<size_t>> own(all.size());
  for (size_t i = 0; i < all.size(); ++i) own[i] = own_tab(all[i].ref, p.creative_tabs);
  if (!p.creative_tabs.empty()) {
    for (size_t t = 0; t < p.creative_tabs.size(); ++t) {
      const auto& tab = p.creative_tabs[t];
      // Elements find their tab by the name as typed; the game wants a plain registry name.
      const auto id = tab_id(tab.name);
      const auto field = "TAB_" + to_upper(id);
      m.names.field("class ModCreativeTabs", field, "creative tab '" + tab.name + "'");
      std::vector<std::string> fields;
      std::string accepts;
      for (size_t i = 0; i < all.size(); ++i)
        if (own[i] == t) {
          fields.push_back(all[i].field);
          accepts += fill(kTabAccept, {{"field", all[i].field}});
        }
      m.tab_fields += fill(
          kTab,
          {{"field", field}, {"id", id}, {"mod_id", p.mod_id}, {"icon", tab_icon(p, tab, fields)}, {"accepts", accepts}});
    }
    m.has_tabs = true;
  }
  for (auto game : kGameTabs) {
    std::string accepts;
    for (size_t i = 0; i < all.size(); ++i) {
      if (own[i]) continue;
      const auto t = tab_ref(all[i].ref, p.creative_tabs);
      if (t.kind == TabRef::kNoTab) continue;
      if ((t.kind == TabRef::kGame ? std::string_view(t.game) : all[i].kind_tab) == game)
        accepts += fill(kGameTabAccept, {{"field", all[i].field}});
    }
    if (!accepts.empty()) m.creative += fill(kGameTab, {{"tab", to_upper(game)}, {"accepts", accepts}});
  }
}

}  // namespace quor::kilngen
