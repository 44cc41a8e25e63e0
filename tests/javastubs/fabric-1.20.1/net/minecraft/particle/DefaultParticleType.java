package net.minecraft.particle;

public class DefaultParticleType implements ParticleEffect {
    protected DefaultParticleType() {}
}
