// Items in the main class: registrations with their properties, tools, armour, food,
// the nested item classes with behaviour, the fuel handler and vanilla-tab placement.
#include <cmath>
#include <limits>
#include <map>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/text.h"

namespace quor::kilngen {

namespace {

std::string lookup(const std::map<std::string, std::string>& table, const std::string& key, const char* other) {
  auto it = table.find(key);
  return it == table.end() ? other : it->second;
}

std::string rarity(const std::string& r) {
  static const std::map<std::string, std::string> t = {
      {"uncommon", "Rarity.UNCOMMON"}, {"rare", "Rarity.RARE"}, {"epic", "Rarity.EPIC"}};
  return lookup(t, r, "Rarity.COMMON");
}

std::string tier(const std::string& t) {
  static const std::map<std::string, std::string> m = {{"wood", "Tiers.WOOD"},
                                                       {"stone", "Tiers.STONE"},
                                                       {"gold", "Tiers.GOLD"},
                                                       {"diamond", "Tiers.DIAMOND"},
                                                       {"netherite", "Tiers.NETHERITE"}};
  return lookup(m, t, "Tiers.IRON");
}

std::string armor_material(const std::string& t) {
  static const std::map<std::string, std::string> m = {
      {"gold", "ArmorMaterials.GOLD"}, {"diamond", "ArmorMaterials.DIAMOND"}, {"netherite", "ArmorMaterials.NETHERITE"}};
  return lookup(m, t, "ArmorMaterials.IRON");
}

std::string armor_type(const std::string& s) {
  static const std::map<std::string, std::string> m = {{"head", "ArmorItem.Type.HELMET"},
                                                       {"legs", "ArmorItem.Type.LEGGINGS"},
                                                       {"feet", "ArmorItem.Type.BOOTS"}};
  return lookup(m, s, "ArmorItem.Type.CHESTPLATE");
}

std::string use_anim(const std::string& a) {
  static const std::map<std::string, std::string> m = {{"eat", "UseAnim.EAT"},     {"drink", "UseAnim.DRINK"},
                                                       {"block", "UseAnim.BLOCK"}, {"bow", "UseAnim.BOW"},
                                                       {"spear", "UseAnim.SPEAR"}, {"crossbow", "UseAnim.CROSSBOW"}};
  return lookup(m, a, "UseAnim.NONE");
}

std::string effect(const std::string& e) {
  static const std::map<std::string, std::string> m = {
      {"luck", "LUCK"},
      {"unluck", "UNLUCK"},
      {"haste", "DIG_SPEED"},
      {"mining_fatigue", "DIG_SLOWDOWN"},
      {"nausea", "CONFUSION"},
      {"hunger", "HUNGER"},
      {"poison", "POISON"},
      {"wither", "WITHER"},
      {"glowing", "GLOWING"},
      {"slowness", "MOVEMENT_SLOWDOWN"},
      {"strength", "DAMAGE_BOOST"},
      {"weakness", "WEAKNESS"},
      {"blindness", "BLINDNESS"},
      {"jump_boost", "JUMP"},
      {"resistance", "DAMAGE_RESISTANCE"},
      {"absorption", "ABSORPTION"},
      {"saturation", "SATURATION"},
      {"levitation", "LEVITATION"},
      {"regeneration", "REGENERATION"},
      {"invisibility", "INVISIBILITY"},
      {"night_vision", "NIGHT_VISION"},
      {"health_boost", "HEALTH_BOOST"},
      {"slow_falling", "SLOW_FALLING"},
      {"instant_health", "HEAL"},
      {"instant_damage", "HARM"},
      {"fire_resistance", "FIRE_RESISTANCE"},
      {"water_breathing", "WATER_BREATHING"},
  };
  return "MobEffects." + lookup(m, e, "MOVEMENT_SPEED");
}

// The vanilla tab of a creative-tab text; anything unknown lands in INGREDIENTS.
std::string vanilla_tab(const std::string& t) {
  static const std::map<std::string, std::string> m = {
      {"combat", "COMBAT"},
      {"building_blocks", "BUILDING_BLOCKS"},
      {"colored_blocks", "COLORED_BLOCKS"},
      {"natural_blocks", "NATURAL_BLOCKS"},
      {"functional_blocks", "FUNCTIONAL_BLOCKS"},
      {"redstone_blocks", "REDSTONE_BLOCKS"},
      {"tools_and_utilities", "TOOLS_AND_UTILITIES"},
      {"food_and_drinks", "FOOD_AND_DRINKS"},
      {"spawn_eggs", "SPAWN_EGGS"},
  };
  return "CreativeModeTabs." + lookup(m, t, "INGREDIENTS");
}

// A whole number for Java's int: fractions cut, saturated to the 32-bit range.
std::string whole_int(double v) {
  if (std::isnan(v)) return "0";
  v = std::trunc(v);
  if (v >= 2147483647.0) return "2147483647";
  if (v <= -2147483648.0) return "-2147483648";
  return std::to_string(static_cast<int64_t>(v));
}

// A count as a Java int literal: what the int field holds at most.
std::string java_int(uint64_t v) { return std::to_string(clamp_int(v)); }

std::string food_text(const Json& it) {
  std::string s = "new FoodProperties.Builder().nutrition(" + java_int(count(it, "foodHunger").value_or(4)) +
                  ").saturationMod(" + float_literal(number_or(it, "foodSaturation", 0.3)) + ")";
  if (flag(it, "foodAlwaysEdible")) s += ".alwaysEat()";
  if (flag(it, "foodFast")) s += ".fast()";
  for (const auto* fe : objects(it, "foodEffects"))
    s += ".effect(() -> new MobEffectInstance(" + effect(text_or(*fe, "effectId", "speed")) + ", " +
         java_int(count(*fe, "duration").value_or(200)) + ", " + java_int(count(*fe, "amplifier").value_or(0)) + "), " +
         float_literal(number_or(*fe, "probability", 1.0)) + ")";
  return s + ".build()";
}

std::string properties_text(const Json& it) {
  std::string s = "new Item.Properties().stacksTo(" + java_int(count(it, "stackSize").value_or(64)) +
                  ").rarity(" + rarity(text_or(it, "rarity", "common")) + ")";
  if (auto d = count(it, "durability"); d && *d != 0) s += ".durability(" + java_int(*d) + ")";
  if (flag(it, "fireResistant")) s += ".fireResistant()";
  if (flag(it, "isFood")) s += ".food(" + food_text(it) + ")";
  return s;
}

std::vector<std::string> tooltips(const Json& it) {
  std::vector<std::string> out;
  const auto& t = member(it, "customTooltips");
  if (t.is_array())
    for (const auto& v : t)
      if (v.is_string() && !v.get_ref<const std::string&>().empty()) out.push_back(v.get<std::string>());
  return out;
}

bool use_animation_applies(const Json& it) {
  auto d = count(it, "useDuration");
  return text_or(it, "useAnimation", "none") != "none" && d && *d > 0;
}

bool is_tool(const Json& it) { return flag(it, "isTool") && text_or(it, "toolType", "none") != "none"; }

bool needs_class(const Json& it) {
  return flag(it, "hasGlint") || !tooltips(it).empty() || use_animation_applies(it) ||
         !snippet(it, "onRightClick").empty() || !snippet(it, "onAttack").empty() ||
         !snippet(it, "customMethods").empty() || (number_or(it, "attackDamage", 0) > 0 && !is_tool(it));
}

std::string item_class(const Json& it, const std::string& cls) {
  std::string s = "    public static class " + cls + " extends Item {\n";
  s += "        public " + cls + "(Item.Properties props) { super(props); }\n";
  if (flag(it, "hasGlint")) s += "        @Override public boolean isFoil(ItemStack stack) { return true; }\n";
  auto tips = tooltips(it);
  if (!tips.empty()) {
    s += "        @Override\n";
    s += "        public void appendHoverText(ItemStack stack, Level level, java.util.List<Component> tips, TooltipFlag "
         "flag) {\n";
    for (const auto& t : tips) s += "            tips.add(Component.literal(\"" + java_string_content(t) + "\"));\n";
    s += "        }\n";
  }
  const bool anim = use_animation_applies(it);
  if (anim) {
    s += "        @Override public int getUseDuration(ItemStack stack) { return " + java_int(*count(it, "useDuration")) +
         "; }\n";
    s += "        @Override public UseAnim getUseAnimation(ItemStack stack) { return " +
         use_anim(text_or(it, "useAnimation", "none")) + "; }\n";
    s += "        @Override public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand "
         "hand) { player.startUsingItem(hand); return InteractionResultHolder.consume(player.getItemInHand(hand)); }\n";
  }
  if (auto rc = snippet(it, "onRightClick"); !rc.empty() && !anim) {
    s += "        @Override\n";
    s += "        public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) {\n";
    s += "            ItemStack stack = player.getItemInHand(hand);\n";
    s += indent_lines(rc, 12) + "\n";
    if (!ends_with_return(rc)) s += "            return InteractionResultHolder.sidedSuccess(stack, level.isClientSide);\n";
    s += "        }\n";
  }
  if (auto atk = snippet(it, "onAttack"); !atk.empty()) {
    s += "        @Override\n";
    s += "        public boolean hurtEnemy(ItemStack stack, net.minecraft.world.entity.LivingEntity target, "
         "net.minecraft.world.entity.LivingEntity attacker) {\n";
    s += indent_lines(atk, 12) + "\n";
    s += "            return super.hurtEnemy(stack, target, attacker);\n";
    s += "        }\n";
  }
  if (auto extra = snippet(it, "customMethods"); !extra.empty()) s += "\n" + indent_lines(extra, 8) + "\n\n";
  s += "    }\n";
  return s;
}

}  // namespace

void java_items(const Project& p, MainParts& m) {
  // Tab texts in first-seen order so the same document always gives the same class.
  std::vector<std::pair<std::string, std::vector<std::string>>> tabs;
  for (const auto* it : p.items) {
    const auto id = sanitize_identifier(text_or(*it, "name", "item"), "item");
    const auto field = java_class_name(to_upper(id));
    const auto owner = element_owner("item", *it, id);
    m.names.field("the main class", field, owner);
    const auto props = properties_text(*it);
    const std::string head = "    public static final RegistryObject<Item> " + field + " = ITEMS.register(\"" +
                             java_string_content(id) + "\", () -> new ";
    if (flag(*it, "isArmor")) {
      const auto t = text_or(*it, "toolTier", "iron");
      m.item_fields += head + "ArmorItem(" + armor_material(t) + ", " + armor_type(text_or(*it, "armorSlot", "chest")) +
                       ", " + props + "));\n";
    } else if (is_tool(*it)) {
      const auto type = text_or(*it, "toolType", "none");
      const std::map<std::string, std::string> classes = {
          {"pickaxe", "PickaxeItem"}, {"axe", "AxeItem"}, {"shovel", "ShovelItem"}, {"hoe", "HoeItem"}};
      const auto cls = lookup(classes, type, "SwordItem");
      const double dmg = number_or(*it, "attackDamage", 0);
      const bool decimal = type == "axe" || type == "shovel";
      m.item_fields += head + cls + "(" + tier(text_or(*it, "toolTier", "iron")) + ", " +
                       (decimal ? float_literal(dmg) : whole_int(dmg)) + ", " +
                       float_literal(number_or(*it, "attackSpeed", 0)) + ", " + props + "));\n";
    } else if (needs_class(*it)) {
      const auto cls = java_class_name(to_pascal_case(id)) + "Item";
      m.names.type(cls, owner);
      m.item_fields += head + cls + "(" + props + "));\n";
      m.item_classes += "\n" + item_class(*it, cls);
    } else {
      m.item_fields += head + "Item(" + props + "));\n";
    }
    const auto tab = text_or(*it, "creativeTab", "ingredients");
    if (tab.rfind("custom:", 0) != 0) {
      auto found = std::find_if(tabs.begin(), tabs.end(), [&](auto& e) { return e.first == tab; });
      if (found == tabs.end()) found = tabs.insert(tabs.end(), {tab, {}});
      found->second.push_back(field);
    }
    if (auto burn = count(*it, "burnTime"); burn && *burn > 0) {
      m.fuel_import = true;
      m.fuel += "        if (event.getItemStack().is(" + field + ".get())) event.setBurnTime(" + java_int(*burn) + ");\n";
    }
    add_custom_imports(m.custom_imports, snippet(*it, "customImports"));
  }
  for (const auto& [tab, fields] : tabs) {
    m.creative += "        if (event.getTabKey() == " + vanilla_tab(tab) + ") {\n";
    for (const auto& f : fields) m.creative += "            event.accept(" + f + ".get());\n";
    m.creative += "        }\n";
  }
}

}  // namespace quor::kilngen
