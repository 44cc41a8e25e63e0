package net.minecraft.util.math;

public class Vec3d {
    public final double x = 0, y = 0, z = 0;
    public Vec3d(double x, double y, double z) {}
    public static Vec3d ofBottomCenter(Vec3i pos) { throw null; }
}
