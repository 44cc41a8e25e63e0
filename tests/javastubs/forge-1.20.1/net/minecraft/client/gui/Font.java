package net.minecraft.client.gui;

public class Font {
    private Font() {}
    public final int lineHeight = 9;
}
