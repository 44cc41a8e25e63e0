package net.minecraft.client.gui.screens.inventory;

import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.screens.Screen;
import net.minecraft.network.chat.Component;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.inventory.AbstractContainerMenu;
public abstract class AbstractContainerScreen<T extends AbstractContainerMenu> extends Screen implements MenuAccess<T> {
    protected int imageWidth = 176, imageHeight = 166, leftPos, topPos;
    public AbstractContainerScreen(T menu, Inventory inv, Component title) { super(title); }
    public T getMenu() { throw null; }
    protected abstract void renderBg(GuiGraphics g, float partial, int mouseX, int mouseY);
    protected void renderLabels(GuiGraphics g, int mouseX, int mouseY) { throw null; }
    protected void renderTooltip(GuiGraphics g, int mouseX, int mouseY) { throw null; }
}
