package net.minecraft.entity.damage;

public class DamageSource {
    DamageSource() {}
}
