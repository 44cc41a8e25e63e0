package net.minecraft.server.level;

import net.minecraft.world.entity.player.Player;

public abstract class ServerPlayer extends Player {
    private ServerPlayer() {}
}
