package net.neoforged.neoforge.event.level;

import net.minecraft.core.BlockPos;
import net.minecraft.world.entity.player.Player;
public abstract class BlockEvent extends net.neoforged.bus.api.Event {
    public BlockPos getPos() { throw null; }
    public static class BreakEvent extends BlockEvent {
        public Player getPlayer() { throw null; }
    }
}
