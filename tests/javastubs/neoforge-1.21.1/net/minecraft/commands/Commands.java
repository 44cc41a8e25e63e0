package net.minecraft.commands;

public class Commands {
    protected Commands() {}
    public int performPrefixedCommand(CommandSourceStack source, String command) { throw null; }
}
