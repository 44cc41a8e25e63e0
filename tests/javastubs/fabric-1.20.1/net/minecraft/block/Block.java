package net.minecraft.block;

import net.minecraft.item.Item;
import net.minecraft.item.ItemConvertible;
import net.minecraft.item.ItemPlacementContext;
import net.minecraft.state.StateManager;
public class Block extends AbstractBlock implements ItemConvertible {
    public Block(AbstractBlock.Settings settings) { super(settings); }
    public Item asItem() { throw null; }
    protected final void setDefaultState(BlockState state) { throw null; }
    public final BlockState getDefaultState() { throw null; }
    protected void appendProperties(StateManager.Builder<Block, BlockState> builder) { throw null; }
    public BlockState getPlacementState(ItemPlacementContext ctx) { throw null; }
}
