package net.minecraft.server.network;

import net.minecraft.entity.player.PlayerEntity;
public class ServerPlayerEntity extends PlayerEntity {
    ServerPlayerEntity() { super(null, null); }
}
