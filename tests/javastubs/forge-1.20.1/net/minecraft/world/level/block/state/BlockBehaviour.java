package net.minecraft.world.level.block.state;

import java.util.function.ToIntFunction;
import net.minecraft.core.BlockPos;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.InteractionResult;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.block.Block;
import net.minecraft.world.level.block.RenderShape;
import net.minecraft.world.level.block.SoundType;
import net.minecraft.world.level.material.MapColor;
import net.minecraft.world.phys.BlockHitResult;

public abstract class BlockBehaviour {
    public BlockBehaviour(BlockBehaviour.Properties properties) {}
    @Deprecated
    public InteractionResult use(BlockState state, Level level, BlockPos pos, Player player, InteractionHand hand, BlockHitResult hit) { throw null; }
    @Deprecated
    public void onRemove(BlockState state, Level level, BlockPos pos, BlockState newState, boolean movedByPiston) { throw null; }
    @Deprecated
    public RenderShape getRenderShape(BlockState state) { throw null; }
    public static class Properties {
        private Properties() {}
        public static BlockBehaviour.Properties of() { throw null; }
        public static BlockBehaviour.Properties copy(BlockBehaviour block) { throw null; }
        public BlockBehaviour.Properties noCollission() { throw null; }
        public BlockBehaviour.Properties noOcclusion() { throw null; }
        public BlockBehaviour.Properties lightLevel(ToIntFunction<BlockState> lightEmission) { throw null; }
        public BlockBehaviour.Properties strength(float destroyTime, float explosionResistance) { throw null; }
        public BlockBehaviour.Properties strength(float strength) { throw null; }
        public BlockBehaviour.Properties requiresCorrectToolForDrops() { throw null; }
        public Properties mapColor(MapColor color) { throw null; }
        public Properties sound(SoundType sound) { throw null; }
    }
    public abstract static class BlockStateBase extends StateHolder<Block, BlockState> {
        BlockStateBase() {}
        public Block getBlock() { throw null; }
        public boolean is(Block block) { throw null; }
    }
}
