package net.minecraft.network.chat;

public class MutableComponent implements Component {
    protected MutableComponent() {}
    public String getString() { throw null; }
}
