package net.minecraft.world.phys;

public class Vec3 {
    public final double x = 0, y = 0, z = 0;
    public Vec3(double x, double y, double z) {}
    public static Vec3 atBottomCenterOf(net.minecraft.core.BlockPos pos) { throw null; }
}
