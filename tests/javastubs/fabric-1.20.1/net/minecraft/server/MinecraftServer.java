package net.minecraft.server;

import net.minecraft.server.command.CommandManager;
import net.minecraft.server.command.ServerCommandSource;
public abstract class MinecraftServer {
    public CommandManager getCommandManager() { throw null; }
    public ServerCommandSource getCommandSource() { throw null; }
    public PlayerManager getPlayerManager() { throw null; }
}
