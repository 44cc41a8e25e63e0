package net.minecraft.core.particles;

public class SimpleParticleType implements ParticleOptions {
    protected SimpleParticleType() {}
}
