package net.minecraft.network.chat;

public interface Component {
    static MutableComponent literal(String text) { throw null; }
    static MutableComponent translatable(String key) { throw null; }
    String getString();
}
