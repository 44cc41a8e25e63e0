package net.minecraft.world.phys;

import net.minecraft.core.Vec3i;

public class Vec3 {
    public final double x = 0;
    public final double y = 0;
    public final double z = 0;
    public Vec3(double x, double y, double z) {}
    public static Vec3 atCenterOf(Vec3i pos) { throw null; }
    public static Vec3 atBottomCenterOf(Vec3i pos) { throw null; }
}
