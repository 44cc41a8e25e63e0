package net.minecraft.core;

public class BlockPos {
    public BlockPos(int x, int y, int z) {}
    public int getX() { throw null; }
    public int getY() { throw null; }
    public int getZ() { throw null; }
    public BlockPos above() { throw null; }
}
