package net.minecraft.client.gui.screens.inventory;

import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.inventory.AbstractContainerMenu;

public abstract class AbstractContainerScreen<T extends AbstractContainerMenu> extends Screen implements MenuAccess<T> {
    protected int imageWidth = 176;
    protected int imageHeight = 166;
    protected int titleLabelX;
    protected int titleLabelY;
    protected int inventoryLabelX;
    protected int inventoryLabelY;
    protected final T menu = null;
    protected final Component playerInventoryTitle = null;
    protected int leftPos;
    protected int topPos;
    public AbstractContainerScreen(T menu, Inventory playerInventory, Component title) { super(title); }
    public void render(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) { throw null; }
    protected void renderTooltip(GuiGraphics graphics, int x, int y) { throw null; }
    protected void renderLabels(GuiGraphics graphics, int mouseX, int mouseY) { throw null; }
    protected abstract void renderBg(GuiGraphics graphics, float partialTick, int mouseX, int mouseY);
    public T getMenu() { throw null; }
}
