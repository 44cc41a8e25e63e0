package net.minecraft.commands;

public class CommandSourceStack {
    protected CommandSourceStack() {}
    public CommandSourceStack withSuppressedOutput() { throw null; }
    public CommandSourceStack withPermission(int level) { throw null; }
}
