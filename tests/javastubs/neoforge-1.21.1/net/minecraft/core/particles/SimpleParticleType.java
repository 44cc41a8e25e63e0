package net.minecraft.core.particles;

public class SimpleParticleType implements ParticleOptions {
    SimpleParticleType() {}
}
