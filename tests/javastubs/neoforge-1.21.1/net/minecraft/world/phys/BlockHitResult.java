package net.minecraft.world.phys;

import net.minecraft.core.BlockPos;
public class BlockHitResult extends HitResult {
    BlockHitResult() {}
    public BlockPos getBlockPos() { throw null; }
}
