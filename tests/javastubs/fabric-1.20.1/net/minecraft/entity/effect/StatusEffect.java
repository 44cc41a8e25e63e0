package net.minecraft.entity.effect;

public class StatusEffect {
    StatusEffect() {}
}
