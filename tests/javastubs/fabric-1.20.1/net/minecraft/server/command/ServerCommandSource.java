package net.minecraft.server.command;

public class ServerCommandSource {
    protected ServerCommandSource() {}
    public ServerCommandSource withSilent() { throw null; }
    public ServerCommandSource withLevel(int level) { throw null; }
}
