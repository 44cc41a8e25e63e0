package net.minecraft.server.command;

public class ServerCommandSource {
    ServerCommandSource() {}
    public ServerCommandSource withSilent() { throw null; }
    public ServerCommandSource withLevel(int level) { throw null; }
}
