package net.minecraft.commands;

public class Commands {
    private Commands() {}
    public int performPrefixedCommand(CommandSourceStack source, String command) { throw null; }
}
