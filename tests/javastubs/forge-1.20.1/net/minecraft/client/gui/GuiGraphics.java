package net.minecraft.client.gui;

import net.minecraft.client.gui.Font;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.ResourceLocation;
public class GuiGraphics {
    protected GuiGraphics() {}
    public void fill(int x1, int y1, int x2, int y2, int colour) { throw null; }
    public void blit(ResourceLocation texture, int x, int y, float u, float v, int width, int height, int textureWidth, int textureHeight) { throw null; }
    public int drawString(Font font, Component text, int x, int y, int colour, boolean shadow) { throw null; }
    public int drawString(Font font, String text, int x, int y, int colour, boolean shadow) { throw null; }
}
