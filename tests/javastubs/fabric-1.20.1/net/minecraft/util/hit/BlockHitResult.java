package net.minecraft.util.hit;

import net.minecraft.util.math.BlockPos;
public class BlockHitResult extends HitResult {
    protected BlockHitResult() {}
    public BlockPos getBlockPos() { throw null; }
}
