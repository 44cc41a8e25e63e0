package net.minecraft.client.gui;
import net.minecraft.util.FormattedCharSequence;
public class GuiGraphics {
    public void fill(int x1, int y1, int x2, int y2, int color) { throw new UnsupportedOperationException("stub"); }
    public int drawString(Font font, String text, int x, int y, int color) { throw new UnsupportedOperationException("stub"); }
    public int drawString(Font font, FormattedCharSequence text, int x, int y, int color) { throw new UnsupportedOperationException("stub"); }
}
