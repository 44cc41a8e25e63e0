package net.minecraft.world.effect;

import net.minecraft.core.Holder;
public class MobEffectInstance {
    public MobEffectInstance(Holder<MobEffect> effect, int duration, int amplifier) {}
}
