package net.minecraft.client.gui.screens;

import net.minecraft.client.gui.Font;
import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.components.Renderable;
import net.minecraft.network.chat.Component;
public abstract class Screen implements Renderable {
    protected final Component title = null;
    protected Font font;
    protected Screen(Component title) {}
    public void render(GuiGraphics g, int mouseX, int mouseY, float partial) { throw null; }
    public void renderBackground(GuiGraphics g) { throw null; }
}
