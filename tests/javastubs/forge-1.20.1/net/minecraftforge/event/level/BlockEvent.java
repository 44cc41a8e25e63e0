package net.minecraftforge.event.level;

import net.minecraft.core.BlockPos;
import net.minecraft.world.entity.player.Player;
public class BlockEvent extends net.minecraftforge.eventbus.api.Event {
    public BlockPos getPos() { throw null; }
    public static class BreakEvent extends BlockEvent {
        public Player getPlayer() { throw null; }
    }
}
