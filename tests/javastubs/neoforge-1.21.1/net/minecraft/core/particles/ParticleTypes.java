package net.minecraft.core.particles;

public class ParticleTypes {
    public static final SimpleParticleType HEART = null;
    public static final SimpleParticleType FLAME = null;
    public static final SimpleParticleType SMOKE = null;
    public static final SimpleParticleType HAPPY_VILLAGER = null;
    public static final SimpleParticleType EXPLOSION = null;
}
