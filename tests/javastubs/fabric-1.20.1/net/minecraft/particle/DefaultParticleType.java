package net.minecraft.particle;

public class DefaultParticleType implements ParticleEffect {
    DefaultParticleType() {}
}
