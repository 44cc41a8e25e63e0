package net.minecraft.server.network;

import net.minecraft.entity.player.PlayerEntity;
public class ServerPlayerEntity extends PlayerEntity {
    ServerPlayerEntity() { super(null, null); }
    public boolean isSpectator() { throw null; }
    public boolean isCreative() { throw null; }
}
