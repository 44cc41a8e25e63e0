package net.minecraft.world.level.block.entity;

import net.minecraft.core.BlockPos;
import net.minecraft.nbt.CompoundTag;
import net.minecraft.world.level.block.state.BlockState;
public abstract class BlockEntity {
    public BlockEntity(BlockEntityType<?> type, BlockPos pos, BlockState state) {}
    protected void saveAdditional(CompoundTag tag) { throw null; }
    public void load(CompoundTag tag) { throw null; }
}
