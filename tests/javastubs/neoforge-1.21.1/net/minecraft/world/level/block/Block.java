package net.minecraft.world.level.block;

import net.minecraft.world.item.Item;
import net.minecraft.world.item.context.BlockPlaceContext;
import net.minecraft.world.level.ItemLike;
import net.minecraft.world.level.block.state.BlockBehaviour;
import net.minecraft.world.level.block.state.BlockState;
import net.minecraft.world.level.block.state.StateDefinition;
public class Block extends BlockBehaviour implements ItemLike {
    protected final StateDefinition<Block, BlockState> stateDefinition = null;
    public Block(BlockBehaviour.Properties properties) { super(properties); }
    public Item asItem() { throw null; }
    protected final void registerDefaultState(BlockState state) { throw null; }
    public final BlockState defaultBlockState() { throw null; }
    protected void createBlockStateDefinition(StateDefinition.Builder<Block, BlockState> builder) { throw null; }
    public BlockState getStateForPlacement(BlockPlaceContext ctx) { throw null; }
}
