package net.minecraft.commands;

public class CommandSourceStack {
    CommandSourceStack() {}
    public CommandSourceStack withSuppressedOutput() { throw null; }
    public CommandSourceStack withPermission(int level) { throw null; }
}
