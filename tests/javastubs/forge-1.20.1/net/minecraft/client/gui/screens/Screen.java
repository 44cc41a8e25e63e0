package net.minecraft.client.gui.screens;

import net.minecraft.client.gui.Font;
import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.components.Renderable;
import net.minecraft.network.chat.Component;

public abstract class Screen implements Renderable {
    protected final Component title = null;
    public int width;
    public int height;
    protected Font font;
    protected Screen(Component title) {}
    public Component getTitle() { throw null; }
    public void render(GuiGraphics graphics, int mouseX, int mouseY, float partialTick) { throw null; }
    public void renderBackground(GuiGraphics graphics) { throw null; }
    protected void init() { throw null; }
}
