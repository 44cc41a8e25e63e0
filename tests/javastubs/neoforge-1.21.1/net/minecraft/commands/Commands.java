package net.minecraft.commands;

public class Commands {
    Commands() {}
    public int performPrefixedCommand(CommandSourceStack source, String command) { throw null; }
}
