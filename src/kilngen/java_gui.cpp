// GUI screens (menu and screen classes, ModMenuTypes) and block entities (their classes
// and ModBlockEntities), with the lines they add to the main class.
#include <cstdio>
#include <iterator>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

// A whole number of a screen or element, kept inside Java's int range: the sums the
// generator forms from it stay far inside int64, and every literal it writes is an int.
int64_t int_or(const std::optional<int64_t>& v, int64_t def) { return clamp_int(v.value_or(def)); }
// Formats a number as decimal text after clamping it again. Sums such as a position plus one can
// leave the int range even when each part is clamped, so every number written into the Java passes
// through here.
std::string n(int64_t v) { return std::to_string(clamp_int(v)); }

// "#ff0000" -> "FF0000", "#00ff00" -> "FF00"; unreadable -> "404040".
std::string label_colour(const std::string& text) {
  // Skips every leading '#', so "##ff0000" reads like "#ff0000". Text that is empty or made only
  // of '#' leaves an empty hex string for the parser.
  size_t i = text.find_first_not_of('#');
  std::string hex = i == std::string::npos ? "" : text.substr(i);
  // When the parser gives no value, the default grey 0x404040 is used, the same colour the title
  // and inventory captions are drawn in.
  const uint32_t v = util::parse_hex_u32(hex).value_or(0x404040);
  char buf[16];
  // %X writes upper-case digits without leading zeros, so "#00ff00" gives "FF00". As the Java
  // literal 0xFF00 that is still the same value. Sixteen bytes hold the eight digits of any uint32
  // and the terminator.
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

// One GUI document with the names derived from it once in java_guis_and_block_entities: the
// sanitized id, the menu and screen class names, and its ModMenuTypes field. g points into
// p.gui_screens and owns nothing.
struct Gui {
  const GuiDoc* g;
  std::string id, menu, screen, field;
};

// What the menu, screen and block-entity classes import. Each kind has a package of its own below
// the mod's (gui, client.gui, blockentities, as in the exports), so a hand-written class of the
// mod's package never meets them, and they name the mod's registers with their package. The
// base classes are written with their package, so a GUI named "abstract_container" still gives
// classes javac takes.
const char* const kMenuImports[] = {"net.minecraft.world.entity.player.Inventory",
                                    "net.minecraft.world.entity.player.Player",
                                    "net.minecraft.world.inventory.ContainerLevelAccess",
                                    "net.minecraft.world.SimpleContainer",
                                    "net.minecraft.world.item.ItemStack",
                                    "net.minecraft.network.FriendlyByteBuf"};
// The screen class names these types by their simple names. gui_class_imports also reports them.
const char* const kScreenImports[] = {"net.minecraft.client.gui.GuiGraphics", "net.minecraft.network.chat.Component",
                                      "net.minecraft.resources.ResourceLocation",
                                      "net.minecraft.world.entity.player.Inventory"};
// The block entity's own inventory code writes its other types in full, so only these four are
// imported.
const char* const kBlockEntityImports[] = {"net.minecraft.core.BlockPos",
                                           "net.minecraft.world.level.block.entity.BlockEntity",
                                           "net.minecraft.world.level.block.entity.BlockEntityType",
                                           "net.minecraft.world.level.block.state.BlockState"};

// Accepts any range of C strings, such as the arrays above, and joins one java_import line per
// name.
template <class Names>
std::string import_lines(const Names& names) {
  std::string s;
  for (const char* n : names) s += java_import(n);
  return s;
}

// The FriendlyByteBuf constructor is the one IForgeMenuType.create calls on the client. It builds
// a SimpleContainer of {{size}} places, so size must reach every slot index the menu uses.
// {{slots}} sits directly before the closing brace because each slot line ends with its own
// newline. quickMoveStack returns EMPTY, so shift-clicking moves nothing.
constexpr std::string_view kMenuClass = R"T(package {{package}}.gui;

{{imports}}
public class {{menu}} extends net.minecraft.world.inventory.AbstractContainerMenu {
    private final net.minecraft.world.Container container;

    public {{menu}}(int containerId, Inventory playerInv, FriendlyByteBuf buf) {
        this(containerId, playerInv, new SimpleContainer({{size}}));
    }

    public {{menu}}(int containerId, Inventory playerInv, net.minecraft.world.Container container) {
        super({{package}}.ModMenuTypes.{{field}}.get(), containerId);
        this.container = container;
        container.startOpen(playerInv.player);
{{slots}}    }

    @Override
    public ItemStack quickMoveStack(Player player, int index) {
        return ItemStack.EMPTY;
    }

    @Override
    public boolean stillValid(Player player) {
        return this.container.stillValid(player);
    }

    @Override
    public void removed(Player player) {
        super.removed(player);
        this.container.stopOpen(player);
    }
}
)T";

constexpr std::string_view kSlot = R"T(        this.addSlot(new net.minecraft.world.inventory.Slot(container, {{index}}, {{x}}, {{y}}));
)T";

// Output slots use FurnaceResultSlot, which takes the player as well as the container.
constexpr std::string_view kOutputSlot =
    R"T(        this.addSlot(new net.minecraft.world.inventory.FurnaceResultSlot(playerInv.player, container, {{index}}, {{x}}, {{y}}));
)T";

// Container indices 9 to 35 are the player's main inventory and 0 to 8 the hot bar. The +1 puts
// each slot inside its 18-pixel frame. hotbar_y is passed as y + 59, which is the frame offset y +
// 58 used in player_inventory_frames plus that same 1-pixel inset. The result is a 4-pixel gap
// below the third row, which ends at y + 55.
constexpr std::string_view kPlayerSlots = R"T(        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 9; ++col) {
                this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col + row * 9 + 9, {{x}} + 1 + col * 18, {{y}} + 1 + row * 18));
            }
        }
        for (int col = 0; col < 9; ++col) {
            this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col, {{x}} + 1 + col * 18, {{hotbar_y}}));
        }
)T";

// The container of a screen opened without its block: as large as the one its block opens
// it on (the block's inventory, and a place per slot of the screen), else a place per slot.
int64_t default_container_size(const Project& p, const GuiDoc& g, int64_t slot_count) {
  // A GUI with no linked block gets one place per slot element.
  const auto linked = linked_block_id(g);
  if (linked.empty()) return slot_count;
  // The first block whose sanitized name equals the linked id decides the size. Example: a block
  // with a 9-place inventory and a screen with 3 slots gives 9. If no block matches, the count of
  // slot elements is used.
  for (const auto& b : p.blocks)
    if (sanitize_identifier(b.name.value_or("block"), "block") == linked) return std::max(inventory_slots(b), slot_count);
  return slot_count;
}

std::string menu_class(const Project& p, const Gui& gui) {
  const auto& g = *gui.g;
  // The height falls back to 166 as in screen_class, and the player inventory's default y is
  // derived from it.
  const int64_t height = int_or(g.height, 166);
  std::string slots;
  int64_t slot_count = 0;
  const GuiElement* inv_el = nullptr;
  for (const auto& el : g.element_list()) {
    // Only the first player_inventory element positions the player's slots. Later ones are ignored
    // here.
    if (el.type == "player_inventory" && !inv_el) inv_el = &el;
    if (el.type != "slot") continue;
    ++slot_count;
    // An element's x and y mark its frame corner. The item area starts one pixel inside, where
    // drawSlot leaves its 16×16 interior, hence the +1 on both axes.
    slots += fill(el.slot_type == "output" ? kOutputSlot : kSlot,
                  {{"index", n(int_or(el.slot_index, 0))}, {"x", n(int_or(el.x, 0) + 1)}, {"y", n(int_or(el.y, 0) + 1)}});
  }
  // Whether the player's slots are added depends only on show_player_inventory. Without a
  // player_inventory element they go at (8, height - 82), which for the default height of 166 is
  // (8, 84), with the hot bar at y 143.
  if (g.show_player_inventory) {
    const int64_t x = inv_el ? int_or(inv_el->x, 8) : 8;
    const int64_t y = inv_el ? int_or(inv_el->y, height - 82) : height - 82;
    slots += fill(kPlayerSlots, {{"x", n(x)}, {"y", n(y)}, {"hotbar_y", n(y + 59)}});
  }
  return fill(kMenuClass, {{"package", p.package},
                           {"imports", import_lines(kMenuImports)},
                           {"menu", gui.menu},
                           {"size", n(default_container_size(p, g, slot_count))},
                           {"field", gui.field},
                           {"slots", slots}});
}

// inventoryLabelY = imageHeight - 94 puts the caption 10 pixels above the player inventory frames
// at imageHeight - 84 (72 for a height of 166). {{labels}} is drawn in render after super.render,
// so those label lines add leftPos and topPos themselves.
constexpr std::string_view kScreenClass = R"T(package {{package}}.client.gui;

{{imports}}
public class {{screen}} extends net.minecraft.client.gui.screens.inventory.AbstractContainerScreen<{{package}}.gui.{{menu}}> {
{{image_field}}    public {{screen}}({{package}}.gui.{{menu}} menu, Inventory inv, Component title) {
        super(menu, inv, title);
        this.imageWidth = {{width}};
        this.imageHeight = {{height}};
        this.inventoryLabelY = this.imageHeight - 94;
    }

{{draw_methods}}    @Override
    protected void renderBg(GuiGraphics graphics, float partialTick, int mouseX, int mouseY) {
{{background}}    }

{{render_labels}}    @Override
    public void render(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) {
        this.renderBackground(graphics);
        super.render(graphics, mouseX, mouseY, partialTick);
        this.renderTooltip(graphics, mouseX, mouseY);
{{labels}}    }
}
)T";

// Used for two fields: TEXTURE, loading the GUI's own image named after its id, or PROGRESS_ARROW,
// loading a shared progress_arrow.png.
constexpr std::string_view kImageField =
    R"T(    private static final ResourceLocation {{field}} = new ResourceLocation("{{mod_id}}", "textures/gui/{{file}}.png");

)T";

// A screen without a background image draws its panel, slots and tanks itself.
constexpr std::string_view kDrawMethods = R"T(    private void drawSlot(GuiGraphics g, int sx, int sy) {
        g.fill(sx, sy, sx + 17, sy + 1, 0xFF373737);
        g.fill(sx, sy, sx + 1, sy + 17, 0xFF373737);
        g.fill(sx + 1, sy + 17, sx + 18, sy + 18, 0xFFFFFFFF);
        g.fill(sx + 17, sy + 1, sx + 18, sy + 18, 0xFFFFFFFF);
        g.fill(sx + 1, sy + 1, sx + 17, sy + 17, 0xFF8B8B8B);
    }

    private void drawFluidTank(GuiGraphics g, int tx, int ty, int tw, int th) {
        g.fill(tx, ty, tx + tw, ty + th, 0xFF373737);
        g.fill(tx + 1, ty + 1, tx + tw - 1, ty + th - 1, 0xFF2A2A2A);
        for (int i = 1; i <= 3; ++i) {
            int ly = ty + th - th * i / 4;
            g.fill(tx + 1, ly, tx + tw - 1, ly + 1, 0xFF3A3A3A);
        }
    }

)T";

// Centres the image from the screen size and draws imageWidth × imageHeight of it from the
// texture's top-left corner.
constexpr std::string_view kTexturedBackground = R"T(        int x = (this.width - this.imageWidth) / 2;
        int y = (this.height - this.imageHeight) / 2;
        graphics.blit(TEXTURE, x, y, 0, 0, this.imageWidth, this.imageHeight);
)T";

// Draws a grey panel with light top and left edges and dark bottom and right edges. The
// per-element {{draws}} follow and rely on the local x and y declared here, so kDrawSlot,
// kDrawTank and kDrawArrow lines only compile inside this background.
constexpr std::string_view kDrawnBackground = R"T(        int x = this.leftPos;
        int y = this.topPos;
        int w = this.imageWidth;
        int h = this.imageHeight;
        graphics.fill(x, y, x + w, y + h, 0xFFC6C6C6);
        graphics.fill(x, y, x + w, y + 1, 0xFFFFFFFF);
        graphics.fill(x, y, x + 1, y + h, 0xFFFFFFFF);
        graphics.fill(x, y + h - 1, x + w, y + h, 0xFF555555);
        graphics.fill(x + w - 1, y, x + w, y + h, 0xFF555555);
{{draws}})T";

// The layouts place their own caption where the game draws the title: with labels of its
// own the screen leaves the title out, and without the player's inventory its caption.
constexpr std::string_view kRenderLabels = R"T(    @Override
    protected void renderLabels(GuiGraphics graphics, int mouseX, int mouseY) {
{{title}}{{inventory}}    }

)T";

constexpr std::string_view kTitle = R"T(        graphics.drawString(this.font, this.title, this.titleLabelX, this.titleLabelY, 0x404040, false);
)T";

constexpr std::string_view kInventoryCaption =
    R"T(        graphics.drawString(this.font, this.playerInventoryTitle, this.inventoryLabelX, this.inventoryLabelY, 0x404040, false);
)T";

// Coordinates are relative to the panel's corner. colour is the hex text from label_colour,
// completed here with the 0x prefix.
constexpr std::string_view kLabel =
    R"T(        graphics.drawString(this.font, "{{text}}", this.leftPos + {{x}}, this.topPos + {{y}}, 0x{{colour}}, false);
)T";

constexpr std::string_view kDrawSlot = R"T(        drawSlot(graphics, x + {{x}}, y + {{y}});
)T";

constexpr std::string_view kDrawTank = R"T(        drawFluidTank(graphics, x + {{x}}, y + {{y}}, {{w}}, {{h}});
)T";

// Passes w and h again as the texture size, so the whole progress_arrow image is drawn at w × h
// pixels.
constexpr std::string_view kDrawArrow = R"T(        graphics.blit(PROGRESS_ARROW, x + {{x}}, y + {{y}}, 0, 0, {{w}}, {{h}}, {{w}}, {{h}});
)T";

// The 27 inventory and 9 hot-bar slot frames of a player inventory drawn at (x, y).
std::string player_inventory_frames(int64_t x, int64_t y) {
  // Leaves each sum, such as "8 + 2 * 18", for javac to work out. The hot bar row sits at y + 58,
  // matching the menu's hot bar slots one pixel further in.
  std::string s;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 9; ++col)
      s += fill(kDrawSlot, {{"x", n(x) + " + " + n(col) + " * 18"}, {"y", n(y) + " + " + n(row) + " * 18"}});
  for (int col = 0; col < 9; ++col) s += fill(kDrawSlot, {{"x", n(x) + " + " + n(col) + " * 18"}, {"y", n(y + 58)}});
  return s;
}

std::string screen_class(const Project& p, const Gui& gui) {
  const auto& g = *gui.g;
  // A screen counts as textured whenever background_texture is non-empty. Slot frames, tanks and
  // arrows then reach the Java only through kDrawnBackground, which a textured screen does not
  // use.
  const bool textured = !g.background_texture.empty();
  std::string labels, draws, arrows;
  for (const auto& el : g.element_list()) {
    // Elements without a position sit at the panel's corner (0, 0).
    const int64_t x = int_or(el.x, 0), y = int_or(el.y, 0);
    if (el.type == "label") {
      labels += fill(kLabel, {{"text", java_string_content(el.label_text)},
                              {"x", n(x)},
                              {"y", n(y)},
                              {"colour", label_colour(el.label_color)}});
    } else if (el.type == "slot") {
      draws += fill(kDrawSlot, {{"x", n(x)}, {"y", n(y)}});
    } else if (el.type == "fluid_tank") {
      // Tanks default to 18 × 52 pixels.
      draws += fill(kDrawTank, {{"x", n(x)}, {"y", n(y)}, {"w", n(int_or(el.width, 18))}, {"h", n(int_or(el.height, 52))}});
    } else if (el.type == "player_inventory") {
      // Player inventory frames default to (8, 84), whatever the screen's height.
      draws += player_inventory_frames(int_or(el.x, 8), int_or(el.y, 84));
    } else if (el.type == "progress_bar") {
      // Arrows are collected apart from the other draws and appended after them, so they paint
      // over frames and tanks.
      arrows += fill(kDrawArrow, {{"x", n(x)}, {"y", n(y)}, {"w", n(int_or(el.width, 22))}, {"h", n(int_or(el.height, 15))}});
    }
  }
  std::string image_field;
  // A textured screen never gets PROGRESS_ARROW, and an untextured one gets it only when at least
  // one progress_bar element exists.
  if (textured)
    image_field = fill(kImageField, {{"field", "TEXTURE"}, {"mod_id", p.mod_id}, {"file", gui.id}});
  else if (!arrows.empty())
    image_field = fill(kImageField, {{"field", "PROGRESS_ARROW"}, {"mod_id", p.mod_id}, {"file", "progress_arrow"}});
  std::string render_labels;
  // Four cases: labels with inventory override renderLabels to draw only the inventory caption;
  // labels without inventory give an empty override; no labels and no inventory draw only the
  // title; no labels with inventory leave the base method, which draws both.
  if (!labels.empty() || !g.show_player_inventory)
    render_labels = fill(kRenderLabels, {{"title", labels.empty() ? kTitle : ""},
                                         {"inventory", g.show_player_inventory ? kInventoryCaption : ""}});
  // The default size of 176 × 166 matches the default height used in menu_class.
  return fill(kScreenClass, {{"package", p.package},
                             {"imports", import_lines(kScreenImports)},
                             {"screen", gui.screen},
                             {"menu", gui.menu},
                             {"image_field", image_field},
                             {"width", n(int_or(g.width, 176))},
                             {"height", n(int_or(g.height, 166))},
                             {"draw_methods", textured ? "" : kDrawMethods},
                             {"background", textured ? std::string(kTexturedBackground)
                                                     : fill(kDrawnBackground, {{"draws", draws + arrows}})},
                             {"render_labels", render_labels},
                             {"labels", labels}});
}

// Both {{inventory}} and {{tick}} begin with a newline, so either can be empty without breaking
// the layout.
constexpr std::string_view kBlockEntityClass = R"T(package {{package}}.blockentities;

{{imports}}
public class {{cls}} extends BlockEntity {
    public {{cls}}(BlockPos pos, BlockState state) {
        super({{package}}.ModBlockEntities.{{field}}.get(), pos, state);
    }
{{inventory}}{{tick}}}
)T";

// The anonymous subclass forwards setChanged to the block entity, so any change to the inventory
// marks the block entity dirty and it gets saved. Loading fills a list sized to the current
// container and copies every entry back, so the container size sets how many saved places are
// read.
constexpr std::string_view kInventory = R"T(
    private final net.minecraft.world.SimpleContainer inventory = new net.minecraft.world.SimpleContainer({{size}}) {
        @Override
        public void setChanged() {
            super.setChanged();
            {{cls}}.this.setChanged();
        }
    };

    public net.minecraft.world.SimpleContainer getInventory() {
        return inventory;
    }

    @Override
    protected void saveAdditional(net.minecraft.nbt.CompoundTag tag) {
        super.saveAdditional(tag);
        // SimpleContainer has no public getItems() in MC 1.20.1; bridge via NonNullList.
        net.minecraft.core.NonNullList<net.minecraft.world.item.ItemStack> items = net.minecraft.core.NonNullList.withSize(inventory.getContainerSize(), net.minecraft.world.item.ItemStack.EMPTY);
        for (int i = 0; i < inventory.getContainerSize(); i++) items.set(i, inventory.getItem(i));
        net.minecraft.world.ContainerHelper.saveAllItems(tag, items);
    }

    @Override
    public void load(net.minecraft.nbt.CompoundTag tag) {
        super.load(tag);
        net.minecraft.core.NonNullList<net.minecraft.world.item.ItemStack> items = net.minecraft.core.NonNullList.withSize(inventory.getContainerSize(), net.minecraft.world.item.ItemStack.EMPTY);
        net.minecraft.world.ContainerHelper.loadAllItems(tag, items);
        for (int i = 0; i < items.size(); i++) inventory.setItem(i, items.get(i));
    }
)T";

// A static method with the ticker's parameters, including the typed block entity. The block's tick
// code is placed in it indented by eight spaces.
constexpr std::string_view kBlockEntityTick = R"T(
    public static void tick(net.minecraft.world.level.Level level, net.minecraft.core.BlockPos pos, net.minecraft.world.level.block.state.BlockState state, {{cls}} blockEntity) {
{{code}}
    }
)T";

// The class is named after the block's stem. The block entity's register field has the same name
// as the block's field, and kBlockEntityType relies on that to find the block in ModBlocks. The
// inventory code is added only for a positive size, and the tick method only for non-empty code.
std::string block_entity_class(const Project& p, const BlockInfo& bi) {
  const std::string cls = bi.stem + "BlockEntity";
  return fill(kBlockEntityClass,
              {{"package", p.package},
               {"imports", import_lines(kBlockEntityImports)},
               {"cls", cls},
               {"field", bi.field},
               {"inventory", bi.inventory > 0 ? fill(kInventory, {{"size", n(bi.inventory)}, {"cls", cls}}) : ""},
               {"tick", bi.tick.empty() ? "" : fill(kBlockEntityTick, {{"cls", cls}, {"code", indent_lines(bi.tick, 8)}})}});
}

// The two registers the menus and block entities are declared in. Each names the mod id as
// text and the main class in full: a field of its own (a block "mo" beside the mod "mo" is MO)
// would be read in place of the main class's simple name.
constexpr std::string_view kRegisterClass = R"T(package {{package}};

{{imports}}import net.minecraftforge.eventbus.api.IEventBus;
import net.minecraftforge.registries.DeferredRegister;
import net.minecraftforge.registries.ForgeRegistries;
import net.minecraftforge.registries.RegistryObject;

public class {{cls}} {
    public static final DeferredRegister<{{type}}<?>> {{register}} = DeferredRegister.create(ForgeRegistries.{{registry}}, "{{mod_id}}");


{{entries}}
    public static void register(IEventBus eventBus) {
        {{register}}.register(eventBus);
    }
}
)T";

// The method reference to the menu's constructor picks the FriendlyByteBuf overload, the shape
// IForgeMenuType.create expects.
constexpr std::string_view kMenuType =
    R"T(    public static final RegistryObject<MenuType<{{package}}.gui.{{menu}}>> {{field}} = menuTypes.register("{{id}}", () -> IForgeMenuType.create({{package}}.gui.{{menu}}::new));
)T";

// Each type is valid for exactly the one block registered under the same field name. build(null)
// passes no data-fixer type.
constexpr std::string_view kBlockEntityType =
    R"T(    public static final RegistryObject<BlockEntityType<{{package}}.blockentities.{{cls}}>> {{field}} = blockEntities.register("{{id}}", () -> BlockEntityType.Builder.of({{package}}.blockentities.{{cls}}::new, {{package}}.ModBlocks.{{field}}.get()).build(null));
)T";

}  // namespace

// Lists every name the generated menu, screen and block-entity classes use, in order and with
// repeats: Inventory appears twice, once from the menu list and once from the screen list.
std::vector<std::string> gui_class_imports() {
  // The base classes too: written with their package, their names are as free as the imports'.
  std::vector<std::string> all = {"net.minecraft.world.inventory.AbstractContainerMenu",
                                  "net.minecraft.client.gui.screens.inventory.AbstractContainerScreen"};
  all.insert(all.end(), std::begin(kMenuImports), std::end(kMenuImports));
  all.insert(all.end(), std::begin(kScreenImports), std::end(kScreenImports));
  all.insert(all.end(), std::begin(kBlockEntityImports), std::end(kBlockEntityImports));
  return all;
}

void java_guis_and_block_entities(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m, JavaOutput& out) {
  const std::string dir = p.java_dir() + "/";
  std::vector<JavaFile> menus, screens;
  // ModMenuTypes, its imports in the main class and the client registrations exist only when the
  // project has at least one GUI screen.
  if (!p.gui_screens.empty()) {
    // Reserves the register field menuTypes in ModMenuTypes, so no GUI field can take that name.
    m.names.field("class ModMenuTypes", "menuTypes", JavaNames::kGenerated);
    std::string types;
    for (const auto& g : p.gui_screens) {
      Gui gui;
      gui.g = &g;
      // A GUI without a usable name falls back to the id "gui".
      gui.id = sanitize_identifier(g.name.value_or("gui"), "gui");
      gui.menu = java_class_name(to_pascal_case(gui.id)) + "Menu";
      gui.screen = gui.menu;
      // Replaces every "Menu", not only the suffix. Example: id "main_menu" gives the menu
      // "MainMenuMenu" and the screen "MainScreenScreen". The loop ends because "Screen" contains
      // no "Menu".
      for (size_t pos; (pos = gui.screen.find("Menu")) != std::string::npos;) gui.screen.replace(pos, 4, "Screen");
      gui.field = java_class_name(to_upper(gui.id));
      // The menu class, screen class and register field are recorded under this owner, so a name
      // clash can be traced back to the GUI.
      const auto owner = element_owner("GUI screen", g.name, gui.id);
      m.names.type("gui", gui.menu, owner);
      m.names.type("client.gui", gui.screen, owner + " (its screen)");
      m.names.field("class ModMenuTypes", gui.field, owner);
      types += fill(kMenuType, {{"package", p.package}, {"menu", gui.menu}, {"field", gui.field}, {"id", gui.id}});
      // This line runs in the main class's client setup and names ModMenuTypes by its simple name,
      // resolved in the main class's package.
      m.client_setup_lines.push_back("net.minecraft.client.gui.screens.MenuScreens.register(ModMenuTypes." + gui.field +
                                     ".get(), " + p.package + ".client.gui." + gui.screen + "::new);");
      // Menus and screens are collected here and only added to the output after the block-entity
      // files.
      menus.push_back({dir + "gui/" + gui.menu + ".java", menu_class(p, gui), "Failed to write " + gui.menu + ": "});
      screens.push_back(
          {dir + "client/gui/" + gui.screen + ".java", screen_class(p, gui), "Failed to write " + gui.screen + ": "});
    }
    // ModMenuTypes is written before the main class. The block-entity register and all the GUI
    // classes are written after it.
    out.before_main.push_back({dir + "ModMenuTypes.java",
                               fill(kRegisterClass, {{"package", p.package},
                                                     {"imports",
                                                      "import net.minecraft.world.inventory.MenuType;\n"
                                                      "import net.minecraftforge.common.extensions.IForgeMenuType;\n"},
                                                     {"cls", "ModMenuTypes"},
                                                     {"type", "MenuType"},
                                                     {"register", "menuTypes"},
                                                     {"registry", "MENU_TYPES"},
                                                     {"mod_id", p.mod_id},
                                                     {"entries", types}}),
                               "Failed to write ModMenuTypes: "});
    // These imports are added to the main class.
    m.imports_extra +=
        "import net.minecraft.world.inventory.MenuType;\n"
        "import net.minecraftforge.common.extensions.IForgeMenuType;\n"
        "import net.minecraft.client.gui.screens.MenuScreens;\n";
    m.has_menus = true;
  }
  std::string registrations;
  std::vector<JavaFile> entities;
  // Only blocks marked as having an entity produce a class and a register entry.
  for (const auto& bi : infos) {
    if (!bi.has_entity) continue;
    const std::string cls = bi.stem + "BlockEntity";
    const auto owner = element_owner("block", bi.block->name, bi.id) + " (its block entity)";
    // The register field is reserved only when at least one block has an entity. That is also when
    // ModBlockEntities is written.
    m.names.field("class ModBlockEntities", "blockEntities", JavaNames::kGenerated);
    m.names.type("blockentities", cls, owner);
    m.names.field("class ModBlockEntities", bi.field, owner);
    entities.push_back({dir + "blockentities/" + cls + ".java", block_entity_class(p, bi), "Failed to write " + cls + ": "});
    registrations += fill(kBlockEntityType, {{"cls", cls}, {"field", bi.field}, {"id", bi.id}, {"package", p.package}});
  }
  // Output order after the main class: the block-entity classes, then ModBlockEntities, then the
  // menus, then the screens.
  for (auto& f : entities) out.after_main.push_back(std::move(f));
  // With no block entities, no ModBlockEntities class is written and the main class gets neither
  // its import nor has_block_entities.
  if (!registrations.empty()) {
    out.after_main.push_back(
        {dir + "ModBlockEntities.java",
         fill(kRegisterClass, {{"package", p.package},
                               {"imports", "import net.minecraft.world.level.block.entity.BlockEntityType;\n"},
                               {"cls", "ModBlockEntities"},
                               {"type", "BlockEntityType"},
                               {"register", "blockEntities"},
                               {"registry", "BLOCK_ENTITY_TYPES"},
                               {"mod_id", p.mod_id},
                               {"entries", registrations}}),
         "Failed to write ModBlockEntities: "});
    m.imports_extra += java_import("net.minecraft.world.level.block.entity.BlockEntityType");
    m.has_block_entities = true;
  }
  for (auto& f : menus) out.after_main.push_back(std::move(f));
  for (auto& f : screens) out.after_main.push_back(std::move(f));
}

}  // namespace quor::kilngen
