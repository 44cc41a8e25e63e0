package net.minecraft.text;

public interface Text {
    static MutableText literal(String s) { throw null; }
    static MutableText translatable(String key) { throw null; }
}
