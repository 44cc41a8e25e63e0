package net.minecraft.entity;

import net.minecraft.entity.damage.DamageSource;
import net.minecraft.entity.effect.StatusEffectInstance;
import net.minecraft.sound.SoundEvent;
import net.minecraft.world.World;
public abstract class LivingEntity extends Entity {
    protected LivingEntity(EntityType<? extends LivingEntity> type, World world) { super(type, world); }
    public boolean addStatusEffect(StatusEffectInstance effect) { throw null; }
    public void heal(float amount) { throw null; }
    public void onDeath(DamageSource source) { throw null; }
    protected SoundEvent getHurtSound(DamageSource source) { throw null; }
    protected SoundEvent getDeathSound() { throw null; }
}
