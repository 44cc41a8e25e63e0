package net.minecraft.client.gui;

import net.minecraft.client.gui.Font;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.ResourceLocation;

public class GuiGraphics {
    private GuiGraphics() {}
    public void fill(int minX, int minY, int maxX, int maxY, int color) { throw null; }
    public int drawString(Font font, String text, int x, int y, int color) { throw null; }
    public int drawString(Font font, String text, int x, int y, int color, boolean dropShadow) { throw null; }
    public int drawString(Font font, Component text, int x, int y, int color) { throw null; }
    public int drawString(Font font, Component text, int x, int y, int color, boolean dropShadow) { throw null; }
    public void blit(ResourceLocation atlasLocation, int x, int y, int uOffset, int vOffset, int uWidth, int vHeight) { throw null; }
    public void blit(ResourceLocation atlasLocation, int x, int y, int blitOffset, float uOffset, float vOffset, int uWidth, int vHeight, int textureWidth, int textureHeight) { throw null; }
    public void blit(ResourceLocation atlasLocation, int x, int y, int width, int height, float uOffset, float vOffset, int uWidth, int vHeight, int textureWidth, int textureHeight) { throw null; }
    public void blit(ResourceLocation atlasLocation, int x, int y, float uOffset, float vOffset, int width, int height, int textureWidth, int textureHeight) { throw null; }
}
