package net.minecraft.commands;

public class CommandSourceStack {
    private CommandSourceStack() {}
    public CommandSourceStack withSuppressedOutput() { throw null; }
    public CommandSourceStack withPermission(int permissionLevel) { throw null; }
}
