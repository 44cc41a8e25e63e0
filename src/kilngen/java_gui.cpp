// GUI screens (menu and screen classes, ModMenuTypes) and block entities (their classes
// and ModBlockEntities), with the lines they add to the main class.
#include <cstdio>

#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/text.h"

namespace quor::kilngen {

namespace {

// A whole number of a screen or element, kept inside Java's int range: the sums the
// generator forms from it stay far inside int64, and every literal it writes is an int.
int64_t int_or(const Json& obj, const char* key, int64_t def) { return clamp_int(whole(obj, key).value_or(def)); }
std::string n(int64_t v) { return std::to_string(clamp_int(v)); }

// "#ff0000" -> "FF0000", "#00ff00" -> "FF00"; unreadable -> "404040".
std::string label_colour(const std::string& text) {
  size_t i = text.find_first_not_of('#');
  std::string hex = i == std::string::npos ? "" : text.substr(i);
  bool ok = !hex.empty() && hex.size() <= 8;
  uint32_t v = 0;
  for (char c : hex) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) ok = false;
    if (!ok) break;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  if (!ok) v = 0x404040;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

std::string header(const std::string& package, std::initializer_list<const char*> imports) {
  std::string s = "package " + package + ";\n\n";
  for (const char* i : imports) s += std::string("import ") + i + ";\n";
  return s + "\n";
}

struct Gui {
  const Json* g;
  std::string id, menu, screen, field;
};

std::string menu_class(const Project& p, const Gui& gui) {
  const auto& g = *gui.g;
  const int64_t height = int_or(g, "height", 166);
  std::string slots;
  int64_t slot_count = 0;
  const Json* inv_el = nullptr;
  for (const auto* el : objects(g, "elements")) {
    const auto type = text_or(*el, "type", "");
    if (type == "player_inventory" && !inv_el) inv_el = el;
    if (type != "slot") continue;
    ++slot_count;
    const auto idx = n(int_or(*el, "slotIndex", 0));
    const auto x = n(int_or(*el, "x", 0) + 1), y = n(int_or(*el, "y", 0) + 1);
    if (text_or(*el, "slotType", "input") == "output")
      slots += "        this.addSlot(new net.minecraft.world.inventory.FurnaceResultSlot(playerInv.player, container, " +
               idx + ", " + x + ", " + y + "));\n";
    else
      slots += "        this.addSlot(new net.minecraft.world.inventory.Slot(container, " + idx + ", " + x + ", " + y +
               "));\n";
  }
  const auto& show = member(g, "showPlayerInventory");
  if (!(show.is_boolean() && !show.get<bool>())) {
    const int64_t x = inv_el ? int_or(*inv_el, "x", 8) : 8;
    const int64_t y = inv_el ? int_or(*inv_el, "y", height - 82) : height - 82;
    slots += "        for (int row = 0; row < 3; ++row) {\n";
    slots += "            for (int col = 0; col < 9; ++col) {\n";
    slots += "                this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col + row * 9 + 9, " + n(x) +
             " + 1 + col * 18, " + n(y) + " + 1 + row * 18));\n";
    slots += "            }\n";
    slots += "        }\n";
    slots += "        for (int col = 0; col < 9; ++col) {\n";
    slots += "            this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col, " + n(x) +
             " + 1 + col * 18, " + n(y + 59) + "));\n";
    slots += "        }\n";
  }
  // The container of a screen opened without its block: the linked block's inventory size.
  int64_t size = slot_count;
  if (auto linked = opt_text(g, "linkedBlock"))
    for (const auto& b : p.blocks)
      if (b.name == *linked) {
        const Json& inv = b.block_entity ? b.block_entity->inventory_size_raw : Json();
        if (inv.is_number_integer()) size = std::max<int64_t>(0, clamp_int(json_integer(inv).value_or(0)));
        break;
      }
  std::string s = header(p.package,
                         {"net.minecraft.world.entity.player.Inventory", "net.minecraft.world.entity.player.Player",
                          "net.minecraft.world.inventory.AbstractContainerMenu",
                          "net.minecraft.world.inventory.ContainerLevelAccess", "net.minecraft.world.SimpleContainer",
                          "net.minecraft.world.item.ItemStack", "net.minecraft.network.FriendlyByteBuf"});
  s += "public class " + gui.menu + " extends AbstractContainerMenu {\n";
  s += "    private final net.minecraft.world.Container container;\n\n";
  s += "    public " + gui.menu + "(int containerId, Inventory playerInv, FriendlyByteBuf buf) {\n";
  s += "        this(containerId, playerInv, new SimpleContainer(" + n(size) + "));\n";
  s += "    }\n\n";
  s += "    public " + gui.menu + "(int containerId, Inventory playerInv, net.minecraft.world.Container container) {\n";
  s += "        super(ModMenuTypes." + gui.field + ".get(), containerId);\n";
  s += "        this.container = container;\n";
  s += "        container.startOpen(playerInv.player);\n";
  s += slots;
  s += "    }\n\n";
  s += "    @Override\n";
  s += "    public ItemStack quickMoveStack(Player player, int index) {\n";
  s += "        return ItemStack.EMPTY;\n";
  s += "    }\n\n";
  s += "    @Override\n";
  s += "    public boolean stillValid(Player player) {\n";
  s += "        return this.container.stillValid(player);\n";
  s += "    }\n\n";
  s += "    @Override\n";
  s += "    public void removed(Player player) {\n";
  s += "        super.removed(player);\n";
  s += "        this.container.stopOpen(player);\n";
  s += "    }\n";
  s += "}\n";
  return s;
}

std::string screen_class(const Project& p, const Gui& gui) {
  const auto& g = *gui.g;
  const bool textured = !text_or(g, "backgroundTexture", "").empty();
  std::string labels, draws, arrows;
  for (const auto* el : objects(g, "elements")) {
    const auto type = text_or(*el, "type", "");
    const int64_t x = int_or(*el, "x", 0), y = int_or(*el, "y", 0);
    if (type == "label") {
      labels += "        graphics.drawString(this.font, \"" + java_string_content(text_or(*el, "labelText", "Label")) +
                "\", this.leftPos + " + n(x) + ", this.topPos + " + n(y) + ", 0x" +
                label_colour(text_or(*el, "labelColor", "#404040")) + ", false);\n";
    } else if (type == "slot") {
      draws += "        drawSlot(graphics, x + " + n(x) + ", y + " + n(y) + ");\n";
    } else if (type == "fluid_tank") {
      draws += "        drawFluidTank(graphics, x + " + n(x) + ", y + " + n(y) + ", " + n(int_or(*el, "width", 18)) + ", " +
               n(int_or(*el, "height", 52)) + ");\n";
    } else if (type == "player_inventory") {
      const int64_t px = int_or(*el, "x", 8), py = int_or(*el, "y", 84);
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 9; ++col)
          draws += "        drawSlot(graphics, x + " + n(px) + " + " + n(col) + " * 18, y + " + n(py) + " + " + n(row) +
                   " * 18);\n";
      for (int col = 0; col < 9; ++col)
        draws += "        drawSlot(graphics, x + " + n(px) + " + " + n(col) + " * 18, y + " + n(py + 58) + ");\n";
    } else if (type == "progress_bar") {
      const auto w = n(int_or(*el, "width", 22)), h = n(int_or(*el, "height", 15));
      arrows += "        graphics.blit(PROGRESS_ARROW, x + " + n(x) + ", y + " + n(y) + ", 0, 0, " + w + ", " + h + ", " +
                w + ", " + h + ");\n";
    }
  }
  std::string s = header(p.package, {"net.minecraft.client.gui.GuiGraphics",
                                     "net.minecraft.client.gui.screens.inventory.AbstractContainerScreen",
                                     "net.minecraft.network.chat.Component", "net.minecraft.resources.ResourceLocation",
                                     "net.minecraft.world.entity.player.Inventory"});
  s += "public class " + gui.screen + " extends AbstractContainerScreen<" + gui.menu + "> {\n";
  if (textured)
    s += "    private static final ResourceLocation TEXTURE = new ResourceLocation(" + p.main_class +
         ".MODID, \"textures/gui/" + gui.id + ".png\");\n\n";
  else if (!arrows.empty())
    s += "    private static final ResourceLocation PROGRESS_ARROW = new ResourceLocation(" + p.main_class +
         ".MODID, \"textures/gui/progress_arrow.png\");\n\n";
  s += "    public " + gui.screen + "(" + gui.menu + " menu, Inventory inv, Component title) {\n";
  s += "        super(menu, inv, title);\n";
  s += "        this.imageWidth = " + n(int_or(g, "width", 176)) + ";\n";
  s += "        this.imageHeight = " + n(int_or(g, "height", 166)) + ";\n";
  s += "        this.inventoryLabelY = this.imageHeight - 94;\n";
  s += "    }\n\n";
  if (!textured) {
    s += "    private void drawSlot(GuiGraphics g, int sx, int sy) {\n";
    s += "        g.fill(sx, sy, sx + 17, sy + 1, 0xFF373737);\n";
    s += "        g.fill(sx, sy, sx + 1, sy + 17, 0xFF373737);\n";
    s += "        g.fill(sx + 1, sy + 17, sx + 18, sy + 18, 0xFFFFFFFF);\n";
    s += "        g.fill(sx + 17, sy + 1, sx + 18, sy + 18, 0xFFFFFFFF);\n";
    s += "        g.fill(sx + 1, sy + 1, sx + 17, sy + 17, 0xFF8B8B8B);\n";
    s += "    }\n\n";
    s += "    private void drawFluidTank(GuiGraphics g, int tx, int ty, int tw, int th) {\n";
    s += "        g.fill(tx, ty, tx + tw, ty + th, 0xFF373737);\n";
    s += "        g.fill(tx + 1, ty + 1, tx + tw - 1, ty + th - 1, 0xFF2A2A2A);\n";
    s += "        for (int i = 1; i <= 3; ++i) {\n";
    s += "            int ly = ty + th - th * i / 4;\n";
    s += "            g.fill(tx + 1, ly, tx + tw - 1, ly + 1, 0xFF3A3A3A);\n";
    s += "        }\n";
    s += "    }\n\n";
  }
  s += "    @Override\n";
  s += "    protected void renderBg(GuiGraphics graphics, float partialTick, int mouseX, int mouseY) {\n";
  if (textured) {
    s += "        int x = (this.width - this.imageWidth) / 2;\n";
    s += "        int y = (this.height - this.imageHeight) / 2;\n";
    s += "        graphics.blit(TEXTURE, x, y, 0, 0, this.imageWidth, this.imageHeight);\n";
  } else {
    s += "        int x = this.leftPos;\n";
    s += "        int y = this.topPos;\n";
    s += "        int w = this.imageWidth;\n";
    s += "        int h = this.imageHeight;\n";
    s += "        graphics.fill(x, y, x + w, y + h, 0xFFC6C6C6);\n";
    s += "        graphics.fill(x, y, x + w, y + 1, 0xFFFFFFFF);\n";
    s += "        graphics.fill(x, y, x + 1, y + h, 0xFFFFFFFF);\n";
    s += "        graphics.fill(x, y + h - 1, x + w, y + h, 0xFF555555);\n";
    s += "        graphics.fill(x + w - 1, y, x + w, y + h, 0xFF555555);\n";
    s += draws + arrows;
  }
  s += "    }\n\n";
  // The layouts place their own caption where the game draws the title: with labels of its
  // own the screen leaves the title out, and without the player's inventory its caption.
  const auto& show = member(g, "showPlayerInventory");
  const bool inventory = !(show.is_boolean() && !show.get<bool>());
  if (!labels.empty() || !inventory) {
    s += "    @Override\n";
    s += "    protected void renderLabels(GuiGraphics graphics, int mouseX, int mouseY) {\n";
    if (labels.empty())
      s += "        graphics.drawString(this.font, this.title, this.titleLabelX, this.titleLabelY, 0x404040, false);\n";
    if (inventory)
      s += "        graphics.drawString(this.font, this.playerInventoryTitle, this.inventoryLabelX, this.inventoryLabelY, "
           "0x404040, false);\n";
    s += "    }\n\n";
  }
  s += "    @Override\n";
  s += "    public void render(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) {\n";
  s += "        this.renderBackground(graphics);\n";
  s += "        super.render(graphics, mouseX, mouseY, partialTick);\n";
  s += "        this.renderTooltip(graphics, mouseX, mouseY);\n";
  s += labels;
  s += "    }\n";
  s += "}\n";
  return s;
}

std::string block_entity_class(const Project& p, const BlockInfo& bi) {
  const std::string cls = bi.stem + "BlockEntity";
  std::string s = header(p.package, {"net.minecraft.core.BlockPos", "net.minecraft.world.level.block.entity.BlockEntity",
                                     "net.minecraft.world.level.block.entity.BlockEntityType",
                                     "net.minecraft.world.level.block.state.BlockState"});
  s += "public class " + cls + " extends BlockEntity {\n";
  s += "    public " + cls + "(BlockPos pos, BlockState state) {\n";
  s += "        super(ModBlockEntities." + bi.field + ".get(), pos, state);\n";
  s += "    }\n";
  if (bi.inventory > 0) {
    const std::string list = "net.minecraft.core.NonNullList<net.minecraft.world.item.ItemStack>";
    const std::string make =
        "net.minecraft.core.NonNullList.withSize(inventory.getContainerSize(), net.minecraft.world.item.ItemStack.EMPTY)";
    s += "\n    private final net.minecraft.world.SimpleContainer inventory = new net.minecraft.world.SimpleContainer(" +
         n(bi.inventory) + ") {\n";
    s += "        @Override\n";
    s += "        public void setChanged() {\n";
    s += "            super.setChanged();\n";
    s += "            " + cls + ".this.setChanged();\n";
    s += "        }\n";
    s += "    };\n\n";
    s += "    public net.minecraft.world.SimpleContainer getInventory() {\n";
    s += "        return inventory;\n";
    s += "    }\n\n";
    s += "    @Override\n";
    s += "    protected void saveAdditional(net.minecraft.nbt.CompoundTag tag) {\n";
    s += "        super.saveAdditional(tag);\n";
    s += "        // SimpleContainer has no public getItems() in MC 1.20.1; bridge via NonNullList.\n";
    s += "        " + list + " items = " + make + ";\n";
    s += "        for (int i = 0; i < inventory.getContainerSize(); i++) items.set(i, inventory.getItem(i));\n";
    s += "        net.minecraft.world.ContainerHelper.saveAllItems(tag, items);\n";
    s += "    }\n\n";
    s += "    @Override\n";
    s += "    public void load(net.minecraft.nbt.CompoundTag tag) {\n";
    s += "        super.load(tag);\n";
    s += "        " + list + " items = " + make + ";\n";
    s += "        net.minecraft.world.ContainerHelper.loadAllItems(tag, items);\n";
    s += "        for (int i = 0; i < items.size(); i++) inventory.setItem(i, items.get(i));\n";
    s += "    }\n";
  }
  if (!bi.tick.empty()) {
    s += "\n    public static void tick(net.minecraft.world.level.Level level, net.minecraft.core.BlockPos pos, "
         "net.minecraft.world.level.block.state.BlockState state, " +
         cls + " blockEntity) {\n";
    s += indent_lines(bi.tick, 8) + "\n";
    s += "    }\n";
  }
  s += "}\n";
  return s;
}

}  // namespace

void java_guis_and_block_entities(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m, JavaOutput& out) {
  const std::string dir = p.java_dir() + "/";
  std::vector<JavaFile> menus, screens;
  if (!p.gui_screens.empty()) {
    m.names.field("class ModMenuTypes", "MENUS", JavaNames::kGenerated);
    std::string types;
    for (const auto* g : p.gui_screens) {
      Gui gui;
      gui.g = g;
      gui.id = sanitize_identifier(text_or(*g, "name", "gui"), "gui");
      gui.menu = java_class_name(to_pascal_case(gui.id)) + "Menu";
      gui.screen = gui.menu;
      for (size_t pos; (pos = gui.screen.find("Menu")) != std::string::npos;) gui.screen.replace(pos, 4, "Screen");
      gui.field = java_class_name(to_upper(gui.id));
      const auto owner = element_owner("GUI screen", *g, gui.id);
      m.names.type(gui.menu, owner);
      m.names.type(gui.screen, owner + " (its screen)");
      m.names.field("class ModMenuTypes", gui.field, owner);
      types += "    public static final RegistryObject<MenuType<" + gui.menu + ">> " + gui.field + " = MENUS.register(\"" +
               gui.id + "\", () -> IForgeMenuType.create(" + gui.menu + "::new));\n";
      m.client_setup_lines.push_back("MenuScreens.register(ModMenuTypes." + gui.field + ".get(), " + gui.screen + "::new);");
      menus.push_back({dir + gui.menu + ".java", menu_class(p, gui), "Failed to write " + gui.menu + ": "});
      screens.push_back({dir + gui.screen + ".java", screen_class(p, gui), "Failed to write " + gui.screen + ": "});
    }
    std::string s = header(p.package,
                           {"net.minecraft.world.inventory.MenuType", "net.minecraftforge.common.extensions.IForgeMenuType",
                            "net.minecraftforge.eventbus.api.IEventBus", "net.minecraftforge.registries.DeferredRegister",
                            "net.minecraftforge.registries.ForgeRegistries", "net.minecraftforge.registries.RegistryObject"});
    s += "public class ModMenuTypes {\n";
    s += "    public static final DeferredRegister<MenuType<?>> MENUS = "
         "DeferredRegister.create(ForgeRegistries.MENU_TYPES, " +
         p.main_class + ".MODID);\n\n\n";
    s += types;
    s += "\n    public static void register(IEventBus eventBus) {\n";
    s += "        MENUS.register(eventBus);\n";
    s += "    }\n";
    s += "}\n";
    out.before_main.push_back({dir + "ModMenuTypes.java", s, "Failed to write ModMenuTypes: "});
    m.imports_extra +=
        "import net.minecraft.world.inventory.MenuType;\n"
        "import net.minecraftforge.common.extensions.IForgeMenuType;\n"
        "import net.minecraft.client.gui.screens.MenuScreens;\n";
    m.has_menus = true;
  }
  std::string registrations;
  std::vector<JavaFile> entities;
  for (const auto& bi : infos) {
    if (!bi.has_entity) continue;
    const std::string cls = bi.stem + "BlockEntity";
    const auto owner = element_owner("block", bi.block->name, bi.id) + " (its block entity)";
    m.names.field("class ModBlockEntities", "BLOCK_ENTITIES", JavaNames::kGenerated);
    m.names.type(cls, owner);
    m.names.field("class ModBlockEntities", bi.field, owner);
    entities.push_back({dir + cls + ".java", block_entity_class(p, bi), "Failed to write " + cls + ": "});
    registrations += "    public static final RegistryObject<BlockEntityType<" + cls + ">> " + bi.field +
                     " = BLOCK_ENTITIES.register(\"" + bi.id + "\", () -> BlockEntityType.Builder.of(" + cls + "::new, " +
                     p.main_class + "." + bi.field + ".get()).build(null));\n";
  }
  for (auto& f : entities) out.after_main.push_back(std::move(f));
  if (!registrations.empty()) {
    std::string s = header(p.package,
                           {"net.minecraft.world.level.block.entity.BlockEntityType",
                            "net.minecraftforge.eventbus.api.IEventBus", "net.minecraftforge.registries.DeferredRegister",
                            "net.minecraftforge.registries.ForgeRegistries", "net.minecraftforge.registries.RegistryObject"});
    s += "public class ModBlockEntities {\n";
    s += "    public static final DeferredRegister<BlockEntityType<?>> BLOCK_ENTITIES = "
         "DeferredRegister.create(ForgeRegistries.BLOCK_ENTITY_TYPES, " +
         p.main_class + ".MODID);\n\n\n";
    s += registrations;
    s += "\n    public static void register(IEventBus eventBus) {\n";
    s += "        BLOCK_ENTITIES.register(eventBus);\n";
    s += "    }\n";
    s += "}\n";
    out.after_main.push_back({dir + "ModBlockEntities.java", s, "Failed to write ModBlockEntities: "});
    m.imports_extra += "import net.minecraft.world.level.block.entity.BlockEntityType;\n";
    m.has_block_entities = true;
  }
  for (auto& f : menus) out.after_main.push_back(std::move(f));
  for (auto& f : screens) out.after_main.push_back(std::move(f));
}

}  // namespace quor::kilngen
