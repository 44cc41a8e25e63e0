package net.minecraft.client.gui;
import java.util.List;
import net.minecraft.network.chat.FormattedText;
import net.minecraft.util.FormattedCharSequence;
public class Font {
    public final int lineHeight = 9;
    public int width(String text) { throw new UnsupportedOperationException("stub"); }
    public String plainSubstrByWidth(String text, int maxWidth) { throw new UnsupportedOperationException("stub"); }
    public List<FormattedCharSequence> split(FormattedText text, int maxWidth) { throw new UnsupportedOperationException("stub"); }
}
