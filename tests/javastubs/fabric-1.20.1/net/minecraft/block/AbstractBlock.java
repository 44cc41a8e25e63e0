package net.minecraft.block;

import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.util.ActionResult;
import net.minecraft.util.Hand;
import net.minecraft.util.hit.BlockHitResult;
import net.minecraft.util.math.BlockPos;
import net.minecraft.world.World;
public abstract class AbstractBlock {
    public AbstractBlock(AbstractBlock.Settings settings) {}
    public ActionResult onUse(BlockState state, World world, BlockPos pos, PlayerEntity player, Hand hand, BlockHitResult hit) { throw null; }
    public void onStateReplaced(BlockState state, World world, BlockPos pos, BlockState newState, boolean moved) { throw null; }
    public static class Settings {
        protected Settings() {}
    }
    public abstract static class AbstractBlockState extends net.minecraft.state.State<Block, BlockState> {
        public Block getBlock() { throw null; }
        public boolean isOf(Block block) { throw null; }
    }
}
