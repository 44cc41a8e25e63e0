package net.minecraft.network.chat;

public class MutableComponent implements Component {
    private MutableComponent() {}
    public String getString() { throw null; }
}
