package net.minecraft.world.phys;

import net.minecraft.core.BlockPos;
public class BlockHitResult extends HitResult {
    protected BlockHitResult() {}
    public BlockPos getBlockPos() { throw null; }
}
