package net.minecraft.util.hit;

import net.minecraft.util.math.BlockPos;
public class BlockHitResult extends HitResult {
    BlockHitResult() {}
    public BlockPos getBlockPos() { throw null; }
}
