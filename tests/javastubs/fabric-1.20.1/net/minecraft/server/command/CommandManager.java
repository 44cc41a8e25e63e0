package net.minecraft.server.command;

public class CommandManager {
    CommandManager() {}
    public int executeWithPrefix(ServerCommandSource source, String command) { throw null; }
}
