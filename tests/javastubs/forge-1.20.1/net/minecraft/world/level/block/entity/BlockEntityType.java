package net.minecraft.world.level.block.entity;

import com.mojang.datafixers.types.Type;
import net.minecraft.core.BlockPos;
import net.minecraft.world.level.block.Block;
import net.minecraft.world.level.block.state.BlockState;

public class BlockEntityType<T extends BlockEntity> {
    private BlockEntityType() {}
    public static final class Builder<T extends BlockEntity> {
        private Builder() {}
        public static <T extends BlockEntity> BlockEntityType.Builder<T> of(BlockEntityType.BlockEntitySupplier<? extends T> factory, Block... validBlocks) { throw null; }
        public BlockEntityType<T> build(Type<?> dataType) { throw null; }
    }
    @FunctionalInterface
    public interface BlockEntitySupplier<T extends BlockEntity> {
        T create(BlockPos pos, BlockState state);
    }
}
