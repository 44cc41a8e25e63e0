package net.minecraft.server;

import net.minecraft.commands.CommandSourceStack;
import net.minecraft.commands.Commands;
public abstract class MinecraftServer {
    public Commands getCommands() { throw null; }
    public CommandSourceStack createCommandSourceStack() { throw null; }
}
