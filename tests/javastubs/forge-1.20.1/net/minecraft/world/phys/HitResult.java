package net.minecraft.world.phys;

public abstract class HitResult {
}
