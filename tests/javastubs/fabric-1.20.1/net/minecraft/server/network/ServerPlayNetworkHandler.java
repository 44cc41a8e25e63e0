package net.minecraft.server.network;

public class ServerPlayNetworkHandler {
    public ServerPlayerEntity player;
    protected ServerPlayNetworkHandler() {}
}
