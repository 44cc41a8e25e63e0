package net.minecraft.entity.damage;

public class DamageSource {
    protected DamageSource() {}
}
