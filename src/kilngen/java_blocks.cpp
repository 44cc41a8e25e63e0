// Blocks in the main class: registrations, the nested block classes with their state
// properties, behaviour snippets, block-entity hooks and GUI opening.
#include <algorithm>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

constexpr const char* kProps = "net.minecraft.world.level.block.state.properties.";

}  // namespace

std::string java_class_name(std::string name) {
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') name.insert(name.begin(), '_');
  return name;
}

std::string java_identifier(std::string_view name, std::string_view fallback) {
  std::string s = keep_identifier_chars(name);
  if (s.empty()) return std::string(fallback);
  if (s[0] >= '0' && s[0] <= '9') s.insert(s.begin(), '_');
  return s;
}

void add_custom_imports(std::string& collected, const std::string& lines) {
  for (auto line : snippet_lines(lines)) {
    auto t = util::trim_ascii(line);
    if (t.empty() || collected.find(t) != std::string::npos) continue;
    collected += std::string(t) + "\n";
  }
}

// True when the snippet already ends in a return statement.
bool ends_with_return(std::string_view code) {
  auto lines = snippet_lines(code);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    auto t = util::trim_ascii(*it);
    if (t.empty() || t.substr(0, 2) == "//") continue;
    return t.substr(0, 7) == "return " || t == "return;";
  }
  return false;
}

std::vector<BlockInfo> block_infos(const Project& p) {
  std::vector<BlockInfo> out;
  for (const auto& b : p.blocks) {
    BlockInfo bi;
    bi.block = &b;
    bi.id = sanitize_identifier(b.name.value_or("block"), "block");
    bi.field = java_class_name(to_upper(bi.id));
    bi.stem = java_class_name(to_pascal_case(bi.id));
    bi.tick = b.block_entity ? block_entity_tick(*b.block_entity) : "";
    for (const auto& g : p.gui_screens) {
      if (!g.name) continue;  // a screen without a name links nothing
      if (g.linked_block && sanitize_identifier(*g.linked_block, "block") == bi.id) {
        bi.linked_gui = &g;
        bi.gui_id = sanitize_identifier(*g.name, "gui");
      }
    }
    auto inv = b.block_entity ? b.block_entity->inventory_size : std::nullopt;
    bi.has_entity = !bi.tick.empty() || (inv && *inv > 0) || bi.linked_gui;
    if (inv && *inv > 0)
      bi.inventory = static_cast<int64_t>(std::min<uint64_t>(*inv, INT32_MAX));
    else if (bi.linked_gui)
      bi.inventory = gui_slot_count_opt(p.gui_screens, bi.gui_id).value_or(0);
    out.push_back(std::move(bi));
  }
  return out;
}

namespace {

struct StateProp {
  std::string name, constant, declaration, default_call;
  bool facing = false;
};

// The int range of an "int" property: its values' smallest and largest, 0 to 1 when they
// are missing or unreadable. The game only accepts 0 <= min < max within Java's int.
std::pair<int64_t, int64_t> int_range(const BlockProperty& prop) {
  const auto& vals = prop.values;
  std::vector<int64_t> nums;
  if (vals.is_array())
    for (const auto& v : vals) {
      auto n = (v.is_number_integer() || v.is_string()) ? json_integer(v) : std::nullopt;
      if (!n) return {0, 1};
      nums.push_back(*n);
    }
  if (nums.empty()) return {0, 1};
  int64_t lo = std::clamp<int64_t>(*std::min_element(nums.begin(), nums.end()), 0, INT32_MAX - 1);
  int64_t hi = std::clamp<int64_t>(*std::max_element(nums.begin(), nums.end()), lo + 1, INT32_MAX);
  return {lo, hi};
}

std::optional<StateProp> state_prop(const BlockProperty& prop) {
  // The game takes only [a-z0-9_] in a property name; the blockstate file uses the same name.
  const auto& raw = prop.name;
  const auto& type = prop.type;
  StateProp sp;
  sp.name = property_name(raw);
  sp.constant = java_identifier(to_upper(sp.name), "PROPERTY");
  static const char* kStock[] = {"lit", "open", "powered", "enabled", "triggered", "waterlogged"};
  if (type == "boolean") {
    bool stock = std::find(std::begin(kStock), std::end(kStock), sp.name) != std::end(kStock);
    sp.declaration = "public static final " + std::string(kProps) + "BooleanProperty " + sp.constant + " = " + kProps +
                     (stock ? "BlockStateProperties." + sp.constant : "BooleanProperty.create(\"" + sp.name + "\")") + ";";
    const bool on = to_upper(prop.default_text.value_or("false")) == "TRUE";
    sp.default_call = ".setValue(" + sp.constant + ", " + (on ? "true" : "false") + ")";
    return sp;
  }
  if (type == "int") {
    auto [lo, hi] = int_range(prop);
    sp.declaration = "public static final " + std::string(kProps) + "IntegerProperty " + sp.constant + " = " + kProps +
                     "IntegerProperty.create(\"" + sp.name + "\", " + std::to_string(lo) + ", " + std::to_string(hi) + ");";
    // A default outside the range (or none) would stop the game when the block registers.
    auto def = json_integer(prop.default_value);
    sp.default_call = ".setValue(" + sp.constant + ", " + std::to_string(def ? std::clamp(*def, lo, hi) : lo) + ")";
    return sp;
  }
  if (type == "enum" && raw == "facing") {
    sp.facing = true;
    sp.declaration = "public static final " + std::string(kProps) + "DirectionProperty " + sp.constant + " = " + kProps +
                     "BlockStateProperties.HORIZONTAL_FACING;";
    auto def = to_upper(prop.default_text.value_or("north"));
    if (def != "NORTH" && def != "SOUTH" && def != "EAST" && def != "WEST") def = "NORTH";  // horizontal only
    sp.default_call = ".setValue(" + sp.constant + ", net.minecraft.core.Direction." + def + ")";
    return sp;
  }
  return std::nullopt;
}

std::string properties_text(const BlockDoc& b) {
  std::string s = "Block.Properties.of().strength(" + float_literal(b.hardness) + ", " + float_literal(b.resistance) + ")";
  // Light levels run from 0 to 15; more would index past the game's light tables.
  if (auto light = b.light_level; light && *light != 0)
    s += ".lightLevel(s -> " + std::to_string(std::min<uint64_t>(*light, 15)) + ")";
  if (b.transparent) s += ".noOcclusion()";
  if (b.requires_tool || b.is_ore) s += ".requiresCorrectToolForDrops()";
  return s;
}

bool needs_class(const BlockInfo& bi) {
  const auto& b = *bi.block;
  auto inv = b.block_entity ? b.block_entity->inventory_size : std::nullopt;
  return !b.on_right_click.empty() || !b.on_break.empty() || !bi.tick.empty() || bi.linked_gui || (inv && *inv > 0) ||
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

std::string open_screen_code(const Project& p, const BlockInfo& bi) {
  const std::string be_class = bi.stem + "BlockEntity";
  const std::string menu = java_class_name(to_pascal_case(bi.gui_id)) + "Menu";
  const Json& inv = bi.block->block_entity ? bi.block->block_entity->inventory_size_raw : Json();
  auto inv_json = json_integer(inv);
  int64_t fallback = inv_json && inv.is_number_integer() ? *inv_json : gui_slot_count(p.gui_screens, bi.gui_id);
  const std::string spare = "new net.minecraft.world.SimpleContainer(" +
                            std::to_string(std::clamp<int64_t>(fallback, 0, INT32_MAX)) + ")";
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

std::string block_class(const Project& p, const BlockInfo& bi, JavaNames& names) {
  const auto& b = *bi.block;
  const std::string cls = bi.stem + "Block";
  const std::string be_class = bi.stem + "BlockEntity";
  std::string s = "    public static class " + cls + " extends " +
                  (bi.has_entity ? "net.minecraft.world.level.block.BaseEntityBlock" : "Block") + " {\n";
  std::vector<StateProp> props;
  const std::string owner = element_owner("block", b.name, bi.id);
  for (const auto& pr : b.properties)
    if (auto sp = state_prop(pr)) {
      names.field("class " + cls, sp->constant, owner + " property '" + pr.name + "'");
      props.push_back(*sp);
    }
  const bool with_props = !b.properties.empty();
  for (const auto& sp : props) s += "        " + sp.declaration + "\n";
  if (!props.empty()) s += "\n";
  if (with_props) {
    std::string chain;
    for (const auto& sp : props) chain += sp.default_call;
    s += "        public " + cls + "(Block.Properties props) {\n";
    s += "            super(props);\n";
    s += "            this.registerDefaultState(this.stateDefinition.any()" + chain + ");\n";
    s += "        }\n";
    std::string names;
    for (const auto& sp : props) names += (names.empty() ? "" : ", ") + sp.constant;
    s += "        @Override\n";
    s += "        protected void createBlockStateDefinition(net.minecraft.world.level.block.state.StateDefinition.Builder<"
         "Block, BlockState> builder) {\n";
    s += "            builder.add(" + names + ");\n";
    s += "        }\n";
  } else {
    s += "        public " + cls + "(Block.Properties props) { super(props); }\n";
  }
  for (const auto& sp : props)
    if (sp.facing) {
      s += "        @Override\n";
      s += "        public BlockState getStateForPlacement(net.minecraft.world.item.context.BlockPlaceContext context) {\n";
      s += "            return this.defaultBlockState().setValue(" + sp.constant +
           ", context.getHorizontalDirection().getOpposite());\n";
      s += "        }\n";
      break;
    }
  const auto& right_click = b.on_right_click.code;
  if (!right_click.empty() || bi.linked_gui) {
    s += "        @Override\n";
    s += "        public InteractionResult use(BlockState state, Level level, BlockPos pos, Player player, "
         "InteractionHand hand, net.minecraft.world.phys.BlockHitResult hit) {\n";
    if (bi.linked_gui) {
      if (!right_click.empty()) {
        auto kept = indent_lines(drop_result_returns(right_click), 12);
        if (!kept.empty()) s += kept + "\n";
      }
      s += open_screen_code(p, bi);
    } else {
      s += indent_lines(right_click, 12) + "\n";
      if (!ends_with_return(right_click)) s += "            return InteractionResult.sidedSuccess(level.isClientSide);\n";
    }
    s += "        }\n";
  }
  const auto& on_break = b.on_break.code;
  if (!on_break.empty()) s += fill(kOnRemove, {{"code", indent_lines(on_break, 16)}});
  if (bi.has_entity) s += fill(kEntityBlock, {{"be_class", be_class}});
  if (!bi.tick.empty()) s += fill(kTicker, {{"be_class", be_class}});
  if (on_break.empty() && bi.inventory > 0) s += fill(kOnRemove, {{"code", fill(kDropContents, {{"be_class", be_class}})}});
  if (const auto& extra = b.custom_methods.code; !extra.empty()) s += "\n" + indent_lines(extra, 8) + "\n\n";
  s += "    }\n";
  return s;
}

}  // namespace

void java_blocks(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m) {
  for (const auto& bi : infos) {
    const auto& b = *bi.block;
    const auto props = properties_text(b);
    const std::string id = java_string_content(bi.id);
    const std::string owner = element_owner("block", b.name, bi.id);
    m.names.field("the main class", bi.field, owner);
    m.names.field("the main class", bi.field + "_ITEM", owner + " (its block item)");
    if (needs_class(bi)) {
      m.names.type(bi.stem + "Block", owner);
      m.block_fields += "    public static final RegistryObject<Block> " + bi.field + " = BLOCKS.register(\"" + id +
                        "\", () -> new " + bi.stem + "Block(" + props + "));\n";
      m.block_classes += "\n" + block_class(p, bi, m.names);
    } else {
      m.block_fields += "    public static final RegistryObject<Block> " + bi.field + " = BLOCKS.register(\"" + id +
                        "\", () -> new Block(" + props + "));\n";
    }
    m.block_fields += "    public static final RegistryObject<Item> " + bi.field + "_ITEM = ITEMS.register(\"" + id +
                      "\", () -> new BlockItem(" + bi.field + ".get(), new Item.Properties()));\n";
    add_custom_imports(m.custom_imports, b.custom_imports.code);
  }
}

}  // namespace quor::kilngen
