package net.minecraft.util;

public class Mth {
    public static float sin(float value) { throw null; }
    public static float cos(float value) { throw null; }
}
