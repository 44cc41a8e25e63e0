package net.minecraft.util.math;

public class BlockPos extends Vec3i {
    public BlockPos(int x, int y, int z) { super(x, y, z); }
}
