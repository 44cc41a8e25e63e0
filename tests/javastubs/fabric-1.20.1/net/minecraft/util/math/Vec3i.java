package net.minecraft.util.math;

public class Vec3i {
    public Vec3i(int x, int y, int z) {}
    public int getX() { throw null; }
    public int getY() { throw null; }
    public int getZ() { throw null; }
}
