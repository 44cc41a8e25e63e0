package net.minecraft.entity.effect;

public class StatusEffectInstance {
    public StatusEffectInstance(StatusEffect type, int duration, int amplifier) {}
}
