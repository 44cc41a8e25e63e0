package net.minecraft.util.hit;

public abstract class HitResult {
}
