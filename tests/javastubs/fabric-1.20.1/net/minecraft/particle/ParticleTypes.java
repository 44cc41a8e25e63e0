package net.minecraft.particle;

public class ParticleTypes {
    public static final DefaultParticleType HEART = null, FLAME = null, SMOKE = null, HAPPY_VILLAGER = null, EXPLOSION = null;
}
