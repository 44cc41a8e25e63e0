// Blocks in ModBlocks: registrations, the nested block classes with their state
// properties, behaviour snippets, block-entity hooks and GUI opening.
#include <algorithm>
#include <cmath>
#include <set>

#include "base/error.h"
#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/steps.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

std::string java_class_name(std::string name) {
  if (!name.empty() && util::is_ascii_digit(name[0])) name.insert(name.begin(), '_');
  return name;
}

std::string own_item_field(const OwnItem& item) {
  const auto field = "ModItems." + java_class_name(to_upper(item.base));
  return item.kind == OwnItem::kSpawnEgg ? field + "_SPAWN_EGG" : field;
}

std::string java_identifier(std::string_view name, std::string_view fallback) {
  std::string s = keep_identifier_chars(name);
  if (s.empty()) return std::string(fallback);
  if (util::is_ascii_digit(s[0])) s.insert(s.begin(), '_');
  return s;
}

void add_custom_imports(std::string& collected, const std::string& lines) {
  for (auto line : util::split_lines(lines)) {
    auto t = util::trim_ascii(line);
    if (t.empty() || collected.find(t) != std::string::npos) continue;
    collected += std::string(t) + "\n";
  }
}

// True when the snippet's last statement ends the method (a return or a throw): generated
// code after it could never run, which javac refuses as an unreachable statement.
bool ends_abruptly(std::string_view code) {
  auto lines = util::split_lines(code);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    auto t = util::trim_ascii(*it);
    if (t.empty() || t.substr(0, 2) == "//") continue;
    return t.substr(0, 7) == "return " || t == "return;" || t.substr(0, 6) == "throw ";
  }
  return false;
}

int64_t inventory_slots(const BlockDoc& b) {
  const Json& v = b.block_entity ? b.block_entity->inventory_size : Json();
  if (!v.is_number()) return 0;
  const double n = std::trunc(v.get<double>());
  return n <= 0 ? 0 : static_cast<int64_t>(std::min(n, double{kMaxInventorySlots}));
}

std::string linked_block_id(const GuiDoc& g) { return g.linked_block ? sanitize_identifier(*g.linked_block, "") : ""; }

std::vector<BlockInfo> block_infos(const Project& p) {
  std::vector<BlockInfo> out;
  for (const auto& b : p.blocks) {
    BlockInfo bi;
    bi.block = &b;
    bi.id = sanitize_identifier(b.name.value_or("block"), "block");
    bi.field = java_class_name(to_upper(bi.id));
    bi.stem = java_class_name(to_pascal_case(bi.id));
    bi.tick = b.block_entity ? block_entity_tick(*b.block_entity) : "";
    // The first screen linked to the block opens on it, as in the exports; a screen without a
    // name is named "gui" as its classes are, and links as any other.
    for (const auto& g : p.gui_screens)
      if (linked_block_id(g) == bi.id) {
        bi.linked_gui = &g;
        bi.gui_id = sanitize_identifier(g.name.value_or("gui"), "gui");
        break;
      }
    const int64_t slots = inventory_slots(b);
    bi.has_entity = !bi.tick.empty() || slots > 0 || bi.linked_gui;
    // A screen's slots all need a place in the container it opens on.
    bi.inventory = std::max(slots, bi.linked_gui ? slot_count(*bi.linked_gui) : 0);
    out.push_back(std::move(bi));
  }
  return out;
}

namespace {

// A whole number however large: one beyond int64 only needs to count as very large or very
// small, since the range is cut to what an int holds (a page's JSON may write 2^63 - 1 as
// 9223372036854776000).
std::optional<int64_t> whole_number(const Json& v) {
  if (auto n = json_integer(v)) return n;
  bool negative = false;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
    negative = d < 0;
  } else if (v.is_string()) {
    std::string_view s = v.get_ref<const std::string&>();
    negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    if (s.empty() || !util::all_ascii(s, [](char c) { return util::is_ascii_digit(c); })) return std::nullopt;
  } else if (!v.is_number_unsigned()) {
    return std::nullopt;
  }
  return negative ? INT64_MIN : INT64_MAX;
}

}  // namespace

// The int range of an "int" property: its values' smallest and largest, 0 to 1 when they
// are missing or unreadable. The game only accepts 0 <= min < max within Java's int.
std::pair<int64_t, int64_t> int_range(const BlockProperty& prop) {
  const auto& vals = prop.values;
  std::vector<int64_t> nums;
  if (vals.is_array())
    for (const auto& v : vals) {
      auto n = (v.is_number() || v.is_string()) ? whole_number(v) : std::nullopt;
      if (!n) return {0, 1};
      nums.push_back(*n);
    }
  if (nums.empty()) return {0, 1};
  int64_t lo = std::clamp<int64_t>(*std::min_element(nums.begin(), nums.end()), 0, INT32_MAX - 1);
  int64_t hi = std::clamp<int64_t>(*std::max_element(nums.begin(), nums.end()), lo + 1, INT32_MAX);
  return {lo, hi};
}

namespace {

struct StateProp {
  std::string name, constant, declaration, default_call;
  std::string enum_class, enum_text;  // a text property's own enum
  bool facing = false;
};

constexpr std::string_view kPropertyDeclaration =
    "public static final net.minecraft.world.level.block.state.properties.{{type}} {{constant}} = "
    "net.minecraft.world.level.block.state.properties.{{value}};";

constexpr std::string_view kSetValue = ".setValue({{constant}}, {{value}})";

StateProp make_prop(std::string name, std::string constant, std::string_view type, std::string_view value,
                    std::string_view initial) {
  StateProp sp;
  sp.declaration = fill(kPropertyDeclaration, {{"type", type}, {"constant", constant}, {"value", value}});
  sp.default_call = fill(kSetValue, {{"constant", constant}, {"value", initial}});
  sp.name = std::move(name);
  sp.constant = std::move(constant);
  return sp;
}

// A text property's values as an enum of the block class: each constant serialises as the
// value's game name, which the blockstate file's keys use.
constexpr std::string_view kEnum = R"T(        public enum {{cls}} implements net.minecraft.util.StringRepresentable {
            {{constants}};
            private final String id;
            {{cls}}(String id) { this.id = id; }
            @Override
            public String getSerializedName() { return id; }
        }
)T";

// The enum's class name: "my_mode" -> "MyModeValue", "1st" -> "_1stValue".
std::string enum_class_name(const std::string& name) {
  std::string out = java_identifier(name, "property");
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '_' && util::is_ascii_lower(out[i + 1])) out.replace(i, 2, 1, util::to_ascii_upper(out[i + 1]));
  out[0] = util::to_ascii_upper(out[0]);
  return out + "Value";
}

// A property of text kind, whose enum takes the first of its names ("ABValue", "AB2Value", ...)
// that no other enum of the block has in any case: "ab" and "a_b" read alike as class names,
// and their class files would be one file on Windows.
StateProp text_prop(const BlockProperty& prop, std::string name, std::string constant, std::set<std::string>& classes) {
  const auto values = enum_values(prop);
  const std::string base = enum_class_name(name);
  std::string cls = base;
  for (int n = 2; !classes.insert(util::lower_ascii(cls)).second; ++n)
    cls = base.substr(0, base.size() - std::string_view("Value").size()) + std::to_string(n) + "Value";
  std::string constants;
  for (const auto& v : values)
    constants += (constants.empty() ? "" : ", ") + java_identifier(to_upper(v), "NONE") + "(\"" + v + "\")";
  const std::string value = "EnumProperty.create(\"" + name + "\", " + cls + ".class)";
  auto sp = make_prop(std::move(name), std::move(constant), "EnumProperty<" + cls + ">", value,
                      cls + "." + java_identifier(to_upper(enum_default(prop, values)), "NONE"));
  sp.enum_class = cls;
  sp.enum_text = fill(kEnum, {{"cls", cls}, {"constants", constants}});
  return sp;
}

// The state a boolean or facing starts in, read as the exports read it: the default as typed
// ("True", "North "), else the first listed value, in its game name.
std::string default_game_name(const BlockProperty& prop) {
  if (prop.default_text && !prop.default_text->empty()) return sanitize_identifier(*prop.default_text, "unnamed");
  const auto listed = listed_game_names(prop);
  return listed.empty() ? "false" : listed.front();
}

StateProp state_prop(const BlockProperty& prop, std::set<std::string>& enum_classes) {
  // The game takes only [a-z0-9_] in a property name; the blockstate file uses the same name.
  std::string name = property_name(prop.name);
  std::string constant = java_identifier(to_upper(name), "PROPERTY");
  static const char* kStock[] = {"lit", "open", "powered", "enabled", "triggered", "waterlogged"};
  const auto kind = state_kind(prop);
  if (kind == StateKind::text) return text_prop(prop, std::move(name), std::move(constant), enum_classes);
  if (kind == StateKind::boolean) {
    const bool stock = std::find(std::begin(kStock), std::end(kStock), name) != std::end(kStock);
    const bool on = default_game_name(prop) == "true";
    const std::string value = stock ? "BlockStateProperties." + constant : "BooleanProperty.create(\"" + name + "\")";
    return make_prop(std::move(name), std::move(constant), "BooleanProperty", value, on ? "true" : "false");
  }
  if (kind == StateKind::integer) {
    auto [lo, hi] = int_range(prop);
    const std::string value = "IntegerProperty.create(\"" + name + "\", " + std::to_string(lo) + ", " + std::to_string(hi) +
                              ")";
    // A default outside the range (or none) would stop the game when the block registers.
    auto def = json_integer(prop.default_value);
    return make_prop(std::move(name), std::move(constant), "IntegerProperty", value,
                     std::to_string(def ? std::clamp(*def, lo, hi) : lo));
  }
  auto def = to_upper(default_game_name(prop));
  if (def != "NORTH" && def != "SOUTH" && def != "EAST" && def != "WEST") def = "NORTH";  // horizontal only
  auto sp = make_prop(std::move(name), std::move(constant), "DirectionProperty", "BlockStateProperties.HORIZONTAL_FACING",
                      "net.minecraft.core.Direction." + def);
  sp.facing = true;
  return sp;
}

constexpr std::string_view kBlockProperties =
    "Block.Properties.of().strength({{hardness}}, {{resistance}}){{light}}{{no_occlusion}}{{needs_tool}}";

std::string properties_text(const BlockDoc& b) {
  // Light levels run from 0 to 15; more would index past the game's light tables.
  const auto light = b.light_level;
  return fill(kBlockProperties,
              {{"hardness", float_literal(b.hardness)},
               {"resistance", float_literal(b.resistance)},
               {"light", light && *light != 0 ? ".lightLevel(s -> " + std::to_string(std::min<uint64_t>(*light, 15)) + ")" : ""},
               {"no_occlusion", b.transparent ? ".noOcclusion()" : ""},
               {"needs_tool", b.requires_tool || b.is_ore ? ".requiresCorrectToolForDrops()" : ""}});
}

bool needs_class(const BlockInfo& bi) {
  const auto& b = *bi.block;
  const bool has_inventory = inventory_slots(b) > 0;
  return !b.on_right_click.empty() || !b.on_break.empty() || !bi.tick.empty() || bi.linked_gui || has_inventory ||
         !b.properties.empty() || !b.custom_methods.empty();
}

// Opening a block's linked screen: the block entity's own inventory when it has one, an
// empty container of the screen's size otherwise.
constexpr std::string_view kOpenScreen = R"T(            if (!level.isClientSide) {
{{container}}                net.minecraft.world.MenuProvider provider = new net.minecraft.world.MenuProvider() {
                    @Override
                    public Component getDisplayName() { return Component.translatable("container.{{mod_id}}.{{gui_id}}"); }
                    @Override
                    public net.minecraft.world.inventory.AbstractContainerMenu createMenu(int id, net.minecraft.world.entity.player.Inventory inv, Player p) { return new {{menu}}(id, inv, container); }
                };
                net.minecraftforge.network.NetworkHooks.openScreen((net.minecraft.server.level.ServerPlayer) player, provider, pos);
            }
            return InteractionResult.sidedSuccess(level.isClientSide);
)T";

constexpr std::string_view kOwnContainer = R"T(                net.minecraft.world.level.block.entity.BlockEntity be = level.getBlockEntity(pos);
                net.minecraft.world.Container container = be instanceof {{be_class}} owner ? owner.getInventory() : {{spare}};
)T";

constexpr std::string_view kSpareContainer = R"T(                net.minecraft.world.Container container = {{spare}};
)T";

// A block entity's class as the blocks name it: in full, since an entity "ruby_block" nested in
// ModEntities is RubyBlockEntity too.
std::string block_entity_name(const Project& p, const BlockInfo& bi) {
  return p.package + ".blockentities." + bi.stem + "BlockEntity";
}

std::string open_screen_code(const Project& p, const BlockInfo& bi) {
  const std::string be_class = block_entity_name(p, bi);
  const std::string menu = p.package + ".gui." + java_class_name(to_pascal_case(bi.gui_id)) + "Menu";
  const std::string spare = "new net.minecraft.world.SimpleContainer(" + std::to_string(bi.inventory) + ")";
  // A block entity without slots has no inventory to open: the screen gets an empty one.
  const std::string container = bi.inventory > 0 ? fill(kOwnContainer, {{"be_class", be_class}, {"spare", spare}})
                                                 : fill(kSpareContainer, {{"spare", spare}});
  return fill(kOpenScreen, {{"container", container}, {"mod_id", p.mod_id}, {"gui_id", bi.gui_id}, {"menu", menu}});
}

// What a block does when it is removed: the user's statements, or the block entity's
// contents dropped.
constexpr std::string_view kOnRemove = R"T(        @Override
        @SuppressWarnings("deprecation")
        public void onRemove(BlockState state, Level level, BlockPos pos, BlockState newState, boolean movedByPiston) {
            if (!state.is(newState.getBlock())) {
{{code}}
            }
            super.onRemove(state, level, pos, newState, movedByPiston);
        }
)T";

constexpr std::string_view kDropContents = R"T(                if (level.getBlockEntity(pos) instanceof {{be_class}} blockEntity) {
                    net.minecraft.world.Containers.dropContents(level, pos, blockEntity.getInventory());
                })T";

constexpr std::string_view kEntityBlock = R"T(        @Override
        public net.minecraft.world.level.block.RenderShape getRenderShape(BlockState state) { return net.minecraft.world.level.block.RenderShape.MODEL; }
        @Override
        public net.minecraft.world.level.block.entity.BlockEntity newBlockEntity(BlockPos pos, BlockState state) { return new {{be_class}}(pos, state); }
)T";

constexpr std::string_view kTicker = R"T(        @Override
        public <T extends net.minecraft.world.level.block.entity.BlockEntity> net.minecraft.world.level.block.entity.BlockEntityTicker<T> getTicker(Level level, BlockState state, net.minecraft.world.level.block.entity.BlockEntityType<T> type) {
            return level.isClientSide ? null : (lvl, pos, st, be) -> { if (be instanceof {{be_class}} blockEntity) { {{be_class}}.tick(lvl, pos, st, blockEntity); } };
        }
)T";

constexpr std::string_view kBlockClass = R"T(
    public static class {{cls}} extends {{base}} {
{{declarations}}{{constructor}}{{placement}}{{use}}{{on_break}}{{entity}}{{ticker}}{{drop_contents}}{{custom_methods}}    }
)T";

constexpr std::string_view kDeclaration = R"T(        {{declaration}}
)T";

constexpr std::string_view kPlainConstructor = R"T(        public {{cls}}(Block.Properties props) { super(props); }
)T";

// A block with state properties starts in their defaults and declares them to the game.
constexpr std::string_view kStateConstructor = R"T(        public {{cls}}(Block.Properties props) {
            super(props);
            this.registerDefaultState(this.stateDefinition.any(){{defaults}});
        }
        @Override
        protected void createBlockStateDefinition(net.minecraft.world.level.block.state.StateDefinition.Builder<Block, BlockState> builder) {
            builder.add({{constants}});
        }
)T";

// A block that faces a way is placed looking at the player.
constexpr std::string_view kFacingPlacement = R"T(        @Override
        public BlockState getStateForPlacement(net.minecraft.world.item.context.BlockPlaceContext context) {
            return this.defaultBlockState().setValue({{constant}}, context.getHorizontalDirection().getOpposite());
        }
)T";

constexpr std::string_view kUse = R"T(        @Override
        public InteractionResult use(BlockState state, Level level, BlockPos pos, Player player, InteractionHand hand, net.minecraft.world.phys.BlockHitResult hit) {
{{body}}        }
)T";

constexpr std::string_view kSnippet = R"T({{code}}
)T";

constexpr std::string_view kUseSucceeds = R"T(            return InteractionResult.sidedSuccess(level.isClientSide);
)T";

constexpr std::string_view kCustomMethods = R"T(
{{code}}

)T";

// The state properties a block declares, each claimed as a field name of its class; an enum
// of its own as a class nested in it, whose file is named after both.
std::vector<StateProp> state_props(const Project& p, const BlockDoc& b, const std::string& cls, const std::string& owner,
                                   JavaNames& names) {
  std::vector<StateProp> props;
  std::set<std::string> enum_classes;
  for (const auto& pr : b.properties) {
    auto sp = state_prop(pr, enum_classes);
    const std::string prop_owner = owner + " property '" + pr.name + "'";
    names.field("class " + cls, sp.constant, prop_owner);
    if (!sp.enum_class.empty()) {
      names.nested(cls + "$" + sp.enum_class, prop_owner);
    }
    props.push_back(std::move(sp));
  }
  return props;
}

std::string constructor_code(const BlockDoc& b, const std::string& cls, const std::vector<StateProp>& props) {
  if (b.properties.empty()) return fill(kPlainConstructor, {{"cls", cls}});
  std::string defaults, constants;
  for (const auto& sp : props) {
    defaults += sp.default_call;
    constants += (constants.empty() ? "" : ", ") + sp.constant;
  }
  return fill(kStateConstructor, {{"cls", cls}, {"defaults", defaults}, {"constants", constants}});
}

std::string placement_code(const std::vector<StateProp>& props) {
  for (const auto& sp : props)
    if (sp.facing) return fill(kFacingPlacement, {{"constant", sp.constant}});
  return {};
}

// What a right click does: the user's statements, and the linked screen opened after them
// (whose own return ends the method) unless the statements end the method themselves;
// without a screen the click succeeds unless the statements already return.
std::string use_code(const Project& p, const BlockInfo& bi) {
  const auto& right_click = bi.block->on_right_click.code;
  if (right_click.empty() && !bi.linked_gui) return {};
  std::string body;
  if (bi.linked_gui) {
    const auto kept = right_click.empty() ? std::string() : drop_result_returns(right_click);
    if (!kept.empty()) body = fill(kSnippet, {{"code", indent_lines(kept, 12)}});
    if (!ends_abruptly(kept)) body += open_screen_code(p, bi);
  } else {
    body = fill(kSnippet, {{"code", indent_lines(right_click, 12)}});
    if (!ends_abruptly(right_click)) body += kUseSucceeds;
  }
  return fill(kUse, {{"body", body}});
}

std::string block_class(const Project& p, const BlockInfo& bi, JavaNames& names) {
  const auto& b = *bi.block;
  const std::string cls = bi.stem + "Block";
  const std::string be_class = block_entity_name(p, bi);
  const auto props = state_props(p, b, cls, element_owner("block", b.name, bi.id), names);
  std::string declarations;
  for (const auto& sp : props) declarations += sp.enum_text;
  for (const auto& sp : props) declarations += fill(kDeclaration, {{"declaration", sp.declaration}});
  if (!props.empty()) declarations += "\n";
  const auto& on_break = b.on_break.code;
  const auto& extra = b.custom_methods.code;
  return fill(kBlockClass,
              {{"cls", cls},
               {"base", bi.has_entity ? "net.minecraft.world.level.block.BaseEntityBlock" : "Block"},
               {"declarations", declarations},
               {"constructor", constructor_code(b, cls, props)},
               {"placement", placement_code(props)},
               {"use", use_code(p, bi)},
               {"on_break", on_break.empty() ? "" : fill(kOnRemove, {{"code", indent_lines(on_break, 16)}})},
               {"entity", bi.has_entity ? fill(kEntityBlock, {{"be_class", be_class}}) : ""},
               {"ticker", bi.tick.empty() ? "" : fill(kTicker, {{"be_class", be_class}})},
               {"drop_contents", on_break.empty() && bi.inventory > 0
                                     ? fill(kOnRemove, {{"code", fill(kDropContents, {{"be_class", be_class}})}})
                                     : ""},
               {"custom_methods", extra.empty() ? "" : fill(kCustomMethods, {{"code", indent_lines(extra, 8)}})}});
}

constexpr std::string_view kBlockField =
    R"T(    public static final RegistryObject<Block> {{field}} = blocks.register("{{id}}", () -> new {{block}}({{properties}}));
)T";

// A block's item is registered under the block's name, so it has the block's field name.
constexpr std::string_view kBlockItemField =
    R"T(    public static final RegistryObject<Item> {{field}} = items.register("{{id}}", () -> new net.minecraft.world.item.BlockItem(ModBlocks.{{field}}.get(), new Item.Properties()));
)T";

}  // namespace

void java_blocks(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m) {
  for (const auto& bi : infos) {
    const auto& b = *bi.block;
    const auto props = properties_text(b);
    const std::string id = java_string_content(bi.id);
    const std::string owner = element_owner("block", b.name, bi.id);
    m.names.field("class ModBlocks", bi.field, owner);
    m.names.field("class ModItems", bi.field, owner + " (its block item)");
    const bool own_class = needs_class(bi);
    if (own_class) {
      m.names.nested(bi.stem + "Block", owner);
      m.block_classes += block_class(p, bi, m.names);
    }
    m.block_fields += fill(kBlockField, {{"field", bi.field},
                                         {"id", id},
                                         {"block", own_class ? bi.stem + "Block" : "Block"},
                                         {"properties", props}});
    m.item_fields += fill(kBlockItemField, {{"field", bi.field}, {"id", id}});
    add_custom_imports(m.custom_imports, b.custom_imports.code);
  }
}

}  // namespace quor::kilngen
