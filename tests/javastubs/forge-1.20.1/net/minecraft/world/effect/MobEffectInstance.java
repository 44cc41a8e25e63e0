package net.minecraft.world.effect;

public class MobEffectInstance implements Comparable<MobEffectInstance> {
    public MobEffectInstance(MobEffect effect) {}
    public MobEffectInstance(MobEffect effect, int duration) {}
    public MobEffectInstance(MobEffect effect, int duration, int amplifier) {}
    public int compareTo(MobEffectInstance other) { throw null; }
}
