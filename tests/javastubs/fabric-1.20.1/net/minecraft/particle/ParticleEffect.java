package net.minecraft.particle;

public interface ParticleEffect {
}
