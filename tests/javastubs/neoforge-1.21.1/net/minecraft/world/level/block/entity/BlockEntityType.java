package net.minecraft.world.level.block.entity;

import net.minecraft.core.BlockPos;
import net.minecraft.world.level.block.Block;
import net.minecraft.world.level.block.state.BlockState;
public class BlockEntityType<T extends BlockEntity> {
    BlockEntityType() {}
    @FunctionalInterface
    public interface BlockEntitySupplier<T extends BlockEntity> {
        T create(BlockPos pos, BlockState state);
    }
    public static final class Builder<T extends BlockEntity> {
        public static <T extends BlockEntity> Builder<T> of(BlockEntityType.BlockEntitySupplier<? extends T> factory, Block... blocks) { throw null; }
        public BlockEntityType<T> build(com.mojang.datafixers.types.Type<?> type) { throw null; }
    }
}
