package net.minecraft.server.level;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.Level;
public class ServerPlayer extends Player {
    ServerPlayer() { super(null, null); }
    public boolean isSpectator() { throw null; }
    public boolean isCreative() { throw null; }
}
