package net.minecraft.network.chat;

public class MutableComponent implements Component {
    MutableComponent() {}
    public String getString() { throw null; }
}
