// Items in ModItems: registrations with their properties, tools, armour, food,
// the nested item classes with behaviour and the fuel handler.
#include <cmath>
#include <limits>
#include <map>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/template.h"
#include "kilngen/text.h"

namespace quor::kilngen {

namespace {

// Returns the mapped value for key, or the fallback text for any key not in the table, the empty
// string included. For example, a rarity of "legendary" comes back as "Rarity.COMMON".
std::string lookup(const std::map<std::string, std::string>& table, const std::string& key, const char* other) {
  auto it = table.find(key);
  return it == table.end() ? other : it->second;
}

// Only three names are mapped; "common" and every unknown name fall through to Rarity.COMMON.
std::string rarity(const std::string& r) {
  static const std::map<std::string, std::string> t = {{"uncommon", "Rarity.UNCOMMON"},
                                                       {"rare", "Rarity.RARE"},
                                                       {"epic", "Rarity.EPIC"}};
  return lookup(t, r, "Rarity.COMMON");
}

// "iron" has no entry of its own: it reaches Tiers.IRON through the fallback, as any unrecognised
// tier does.
std::string tier(const std::string& t) {
  static const std::map<std::string, std::string> m = {{"wood", "Tiers.WOOD"},
                                                       {"stone", "Tiers.STONE"},
                                                       {"gold", "Tiers.GOLD"},
                                                       {"diamond", "Tiers.DIAMOND"},
                                                       {"netherite", "Tiers.NETHERITE"}};
  return lookup(m, t, "Tiers.IRON");
}

// Only gold, diamond and netherite have entries, so "wood", "stone" and any unknown tier all
// produce iron armour.
std::string armor_material(const std::string& t) {
  static const std::map<std::string, std::string> m = {{"gold", "ArmorMaterials.GOLD"},
                                                       {"diamond", "ArmorMaterials.DIAMOND"},
                                                       {"netherite", "ArmorMaterials.NETHERITE"}};
  return lookup(m, t, "ArmorMaterials.IRON");
}

// Any slot other than head, legs or feet, the empty slot included, becomes a chestplate. ArmorItem
// is not among the register imports, so the result carries the full package, e.g.
// "net.minecraft.world.item.ArmorItem.Type.HELMET".
std::string armor_type(const std::string& s) {
  static const std::map<std::string, std::string> m = {{"head", "ArmorItem.Type.HELMET"},
                                                       {"legs", "ArmorItem.Type.LEGGINGS"},
                                                       {"feet", "ArmorItem.Type.BOOTS"}};
  return "net.minecraft.world.item." + lookup(m, s, "ArmorItem.Type.CHESTPLATE");
}

// "none" and any unknown name both yield UseAnim.NONE.
std::string use_anim(const std::string& a) {
  static const std::map<std::string, std::string> m = {{"eat", "UseAnim.EAT"},     {"drink", "UseAnim.DRINK"},
                                                       {"block", "UseAnim.BLOCK"}, {"bow", "UseAnim.BOW"},
                                                       {"spear", "UseAnim.SPEAR"}, {"crossbow", "UseAnim.CROSSBOW"}};
  return lookup(m, a, "UseAnim.NONE");
}

// Maps the exports' effect names to MobEffects field names. An unknown name falls back to
// MOVEMENT_SPEED. For example, "minecraft:haste" loses its 10-character prefix, becomes "haste"
// and then "MobEffects.DIG_SPEED".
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
  // The game's own namespace may stand in front ("minecraft:poison"), as the exports read it.
  const std::string_view id = std::string_view(e).starts_with("minecraft:") ? std::string_view(e).substr(10) : e;
  // id is a view into e, so it is copied into a std::string to match the table's key type.
  return "MobEffects." + lookup(m, std::string(id), "MOVEMENT_SPEED");
}

// A whole number for Java's int: fractions cut, saturated to the 32-bit range.
std::string whole_int(double v) {
  // NaN is handled first because converting NaN to an integer type is undefined behaviour.
  if (std::isnan(v)) return "0";
  // Truncation goes toward zero: 7.9 gives 7 and -7.9 gives -7. Clamping happens before the
  // int64_t cast, so 3e9 gives "2147483647" instead of an out-of-range int literal.
  v = std::trunc(v);
  if (v >= 2147483647.0) return "2147483647";
  if (v <= -2147483648.0) return "-2147483648";
  return std::to_string(static_cast<int64_t>(v));
}

// A count as a Java int literal: what the int field holds at most.
std::string java_int(uint64_t v) { return std::to_string(clamp_int(v)); }

constexpr std::string_view kFood =
    "new FoodProperties.Builder().nutrition({{hunger}}).saturationMod({{saturation}}){{always}}{{fast}}{{effects}}.build()";

constexpr std::string_view kFoodEffect =
    ".effect(() -> new MobEffectInstance({{effect}}, {{duration}}, {{amplifier}}), {{probability}})";

// Defaults for absent values are 200 ticks duration and amplifier 0 per effect, and 4 hunger.
// Effects are chained in the order the item lists them.
std::string food_text(const ItemDoc& it) {
  std::string effects;
  for (const auto& fe : it.food_effects)
    effects += fill(kFoodEffect, {{"effect", effect(fe.effect_id)},
                                  {"duration", java_int(fe.duration.value_or(200))},
                                  {"amplifier", java_int(fe.amplifier.value_or(0))},
                                  {"probability", float_literal(fe.probability)}});
  return fill(kFood, {{"hunger", java_int(it.food_hunger.value_or(4))},
                      {"saturation", float_literal(it.food_saturation)},
                      {"always", it.food_always_edible ? ".alwaysEat()" : ""},
                      {"fast", it.food_fast ? ".fast()" : ""},
                      {"effects", effects}});
}

constexpr std::string_view kItemProperties =
    "new Item.Properties().stacksTo({{stack}}).rarity({{rarity}}){{durability}}{{fire_resistant}}{{food}}";

// Stack size defaults to 64. A durability that is absent or zero leaves out the .durability call.
// The food chain is added only when is_food is set.
std::string properties_text(const ItemDoc& it) {
  const auto d = it.durability;
  return fill(kItemProperties, {{"stack", java_int(it.stack_size.value_or(64))},
                                {"rarity", rarity(it.rarity)},
                                {"durability", d && *d != 0 ? ".durability(" + java_int(*d) + ")" : ""},
                                {"fire_resistant", it.fire_resistant ? ".fireResistant()" : ""},
                                {"food", it.is_food ? ".food(" + food_text(it) + ")" : ""}});
}

// Empty tooltip lines are dropped. An item whose tooltips are all empty therefore gets no
// appendHoverText and does not count as needing a class.
std::vector<std::string> tooltips(const ItemDoc& it) {
  std::vector<std::string> out;
  for (const auto& t : it.tooltips)
    if (!t.empty()) out.push_back(t);
  return out;
}

// Needs both an animation other than "none" and a present, positive duration; otherwise no
// use-animation methods are written.
bool use_animation_applies(const ItemDoc& it) {
  auto d = it.use_duration;
  return it.use_animation != "none" && d && *d > 0;
}

// The tool flag alone is not enough; a tool_type of "none" makes the item a non-tool.
bool is_tool(const ItemDoc& it) { return it.is_tool && it.tool_type != "none"; }

// Any one of these gives the item its own nested class. Armour and tools are decided earlier in
// item_construct and never reach this check. A non-tool item with positive attack damage also gets
// a class here.
bool needs_class(const ItemDoc& it) {
  return it.has_glint || !tooltips(it).empty() || use_animation_applies(it) || !it.on_right_click.empty() ||
         !it.on_attack.empty() || !it.custom_methods.empty() || (it.attack_damage > 0 && !is_tool(it));
}

// The nested class of an item with behaviour; each method is there only when the item
// asks for it.
constexpr std::string_view kItemClass = R"T(
    public static class {{cls}} extends Item {
        public {{cls}}(Item.Properties props) { super(props); }
{{methods}}{{custom_methods}}    }
)T";

constexpr std::string_view kGlint = R"T(        @Override public boolean isFoil(ItemStack stack) { return true; }
)T";

constexpr std::string_view kTooltips = R"T(        @Override
        public void appendHoverText(ItemStack stack, Level level, java.util.List<Component> tips, TooltipFlag flag) {
{{lines}}        }
)T";

constexpr std::string_view kUseAnimation = R"T(        @Override public int getUseDuration(ItemStack stack) { return {{duration}}; }
        @Override public UseAnim getUseAnimation(ItemStack stack) { return {{animation}}; }
        @Override public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) { player.startUsingItem(hand); return InteractionResultHolder.consume(player.getItemInHand(hand)); }
)T";

constexpr std::string_view kRightClick = R"T(        @Override
        public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) {
            ItemStack stack = player.getItemInHand(hand);
{{code}}
{{result}}        }
)T";

constexpr std::string_view kAttack = R"T(        @Override
        public boolean hurtEnemy(ItemStack stack, net.minecraft.world.entity.LivingEntity target, net.minecraft.world.entity.LivingEntity attacker) {
{{code}}
{{result}}        }
)T";

constexpr std::string_view kTooltip = R"T(            tips.add(Component.literal("{{text}}"));
)T";

constexpr std::string_view kItemUseSucceeds = R"T(            return InteractionResultHolder.sidedSuccess(stack, level.isClientSide);
)T";

constexpr std::string_view kAttackGoesOn = R"T(            return super.hurtEnemy(stack, target, attacker);
)T";

constexpr std::string_view kItemCustomMethods = R"T(
{{code}}

)T";

// Methods are appended in a fixed order: glint, tooltips, use animation, right click, attack.
std::string item_methods(const ItemDoc& it) {
  std::string s;
  if (it.has_glint) s += kGlint;
  if (auto tips = tooltips(it); !tips.empty()) {
    std::string lines;
    // Each line goes through java_string_content before it is placed between the quotes of
    // kTooltip.
    for (const auto& t : tips) lines += fill(kTooltip, {{"text", java_string_content(t)}});
    s += fill(kTooltips, {{"lines", lines}});
  }
  const bool anim = use_animation_applies(it);
  if (anim) s += fill(kUseAnimation, {{"duration", java_int(*it.use_duration)}, {"animation", use_anim(it.use_animation)}});
  // Right-click code is dropped when the use animation applies, since kUseAnimation already
  // supplies use().
  if (const auto& rc = it.on_right_click.code; !rc.empty() && !anim) {
    // User code is indented 12 spaces, to method-body depth. The success return is appended only
    // when ends_abruptly does not report the code as ending abruptly.
    s += fill(kRightClick, {{"code", indent_lines(rc, 12)}, {"result", ends_abruptly(rc) ? "" : kItemUseSucceeds}});
  }
  // By default the attack handler ends with super.hurtEnemy, unless ends_abruptly reports the
  // attack code as ending abruptly.
  if (const auto& atk = it.on_attack.code; !atk.empty())
    s += fill(kAttack, {{"code", indent_lines(atk, 12)}, {"result", ends_abruptly(atk) ? "" : kAttackGoesOn}});
  return s;
}

// Custom methods are indented 8 spaces, the depth of members in the nested class.
std::string item_class(const ItemDoc& it, const std::string& cls) {
  const auto& extra = it.custom_methods.code;
  return fill(kItemClass,
              {{"cls", cls},
               {"methods", item_methods(it)},
               {"custom_methods", extra.empty() ? "" : fill(kItemCustomMethods, {{"code", indent_lines(extra, 8)}})}});
}

constexpr std::string_view kItemField =
    R"T(    public static final RegistryObject<Item> {{field}} = items.register("{{id}}", () -> new {{construct}});
)T";

// Writes one check per fuel item, comparing the burning stack with the registered item and setting
// its burn time in ticks.
constexpr std::string_view kFuelCheck = R"T(        if (event.getItemStack().is(ModItems.{{field}}.get())) event.setBurnTime({{ticks}});
)T";

// The game's item classes in full: an item of the mod named "sword" has its own class
// SwordItem nested in ModItems, which would hide the game's of that name.
constexpr std::string_view kGameItems = "net.minecraft.world.item.";

// How an item is constructed: armour, a tool of its tier, its own class or a plain item.
std::string item_construct(const ItemDoc& it, const std::string& id, const std::string& owner, MainParts& m) {
  // The properties are built once and passed to every kind of constructor below.
  const auto props = properties_text(it);
  // Armour is checked first, so an armour item that also has tool or behaviour fields still
  // becomes a plain ArmorItem.
  if (it.is_armor)
    return std::string(kGameItems) + "ArmorItem(" + armor_material(it.tool_tier) + ", " + armor_type(it.armor_slot) + ", " +
           props + ")";
  if (is_tool(it)) {
    const auto& type = it.tool_type;
    const std::map<std::string, std::string> classes = {{"pickaxe", "PickaxeItem"},
                                                        {"axe", "AxeItem"},
                                                        {"shovel", "ShovelItem"},
                                                        {"hoe", "HoeItem"}};
    // Any tool type outside the four listed, the empty string included, becomes a SwordItem.
    const auto cls = lookup(classes, type, "SwordItem");
    const double dmg = it.attack_damage;
    // Axes and shovels take their damage as a float literal; swords, pickaxes and hoes take a
    // truncated int. For example, damage 5.7 on a sword gives "5".
    const bool decimal = type == "axe" || type == "shovel";
    return std::string(kGameItems) + cls + "(" + tier(it.tool_tier) + ", " +
           (decimal ? float_literal(dmg) : whole_int(dmg)) + ", " + float_literal(it.attack_speed) + ", " + props + ")";
  }
  if (needs_class(it)) {
    // The name is recorded as nested in the owner before the class body is appended, so a clash
    // with a generated name is reported against this item.
    const auto cls = java_class_name(to_pascal_case(id)) + "Item";
    m.names.nested(cls, owner);
    m.item_classes += item_class(it, cls);
    return cls + "(" + props + ")";
  }
  // Item is imported by every register file, so a plain item needs no package.
  return "Item(" + props + ")";
}

}  // namespace

void java_items(const Project& p, MainParts& m) {
  for (const auto& it : p.items) {
    // A missing name falls back to "item" before sanitising.
    const auto id = sanitize_identifier(it.name.value_or("item"), "item");
    const auto field = java_class_name(to_upper(id));
    const auto owner = element_owner("item", it.name, id);
    // The field is claimed in ModItems before item_construct runs, because item_construct may also
    // claim a nested class name.
    m.names.field("class ModItems", field, owner);
    m.item_fields += fill(kItemField,
                          {{"field", field}, {"id", java_string_content(id)}, {"construct", item_construct(it, id, owner, m)}});
    // An absent or non-positive burn time adds no fuel check. Any fuel item sets fuel_import so
    // the burn-time event is imported.
    if (auto burn = it.burn_time; burn && *burn > 0) {
      m.fuel_import = true;
      m.fuel += fill(kFuelCheck, {{"field", field}, {"ticks", java_int(*burn)}});
    }
    // Custom imports are gathered for every item, whether or not it gets a class of its own.
    add_custom_imports(m.custom_imports, it.custom_imports.code);
  }
}

}  // namespace quor::kilngen
