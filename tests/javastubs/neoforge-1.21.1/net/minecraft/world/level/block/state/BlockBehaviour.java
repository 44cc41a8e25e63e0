package net.minecraft.world.level.block.state;

import java.util.function.ToIntFunction;
import net.minecraft.core.BlockPos;
import net.minecraft.world.InteractionResult;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.block.Block;
import net.minecraft.world.level.block.SoundType;
import net.minecraft.world.level.material.MapColor;
import net.minecraft.world.phys.BlockHitResult;
public abstract class BlockBehaviour {
    public BlockBehaviour(BlockBehaviour.Properties properties) {}
    protected InteractionResult useWithoutItem(BlockState state, Level level, BlockPos pos, Player player, BlockHitResult hit) { throw null; }
    protected void onRemove(BlockState state, Level level, BlockPos pos, BlockState newState, boolean moving) { throw null; }
    public static class Properties {
        public static Properties of() { throw null; }
        public Properties mapColor(MapColor color) { throw null; }
        public Properties strength(float hardness, float resistance) { throw null; }
        public Properties sound(SoundType sound) { throw null; }
        public Properties lightLevel(ToIntFunction<BlockState> light) { throw null; }
        public Properties noOcclusion() { throw null; }
        public Properties requiresCorrectToolForDrops() { throw null; }
    }
    public abstract static class BlockStateBase extends StateHolder<Block, BlockState> {
        public Block getBlock() { throw null; }
        public boolean is(Block block) { throw null; }
    }
}
