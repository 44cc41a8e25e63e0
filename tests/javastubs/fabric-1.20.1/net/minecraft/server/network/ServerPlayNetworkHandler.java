package net.minecraft.server.network;

public class ServerPlayNetworkHandler {
    public ServerPlayerEntity player;
    ServerPlayNetworkHandler() {}
}
