package net.minecraft.client.gui.components;

import net.minecraft.client.gui.GuiGraphics;
public interface Renderable {
    void render(GuiGraphics g, int mouseX, int mouseY, float partial);
}
