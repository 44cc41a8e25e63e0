package net.minecraft.world.effect;

public class MobEffectInstance {
    public MobEffectInstance(MobEffect effect, int duration, int amplifier) {}
}
