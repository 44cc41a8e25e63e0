package net.minecraft.core.particles;

public class SimpleParticleType extends ParticleType<SimpleParticleType> implements ParticleOptions {
    protected SimpleParticleType(boolean overrideLimiter) { super(overrideLimiter); }
}
