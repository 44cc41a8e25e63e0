package net.minecraftforge.event.level;

import net.minecraft.core.BlockPos;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.LevelAccessor;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraftforge.eventbus.api.Event;

public class BlockEvent extends Event {
    public BlockEvent(LevelAccessor level, BlockPos pos, BlockState state) {}
    public LevelAccessor getLevel() { throw null; }
    public BlockPos getPos() { throw null; }
    public BlockState getState() { throw null; }
    public static class BreakEvent extends BlockEvent {
        public BreakEvent(net.minecraft.world.level.Level level, BlockPos pos, BlockState state, Player player) { super(level, pos, state); }
        public Player getPlayer() { throw null; }
    }
}
