package net.minecraft.world.entity;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.sounds.SoundEvent;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.effect.MobEffectInstance;
import net.minecraft.world.entity.ai.attributes.Attribute;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import net.minecraft.world.phys.Vec3;

public abstract class LivingEntity extends Entity {
    protected LivingEntity(EntityType<? extends LivingEntity> type, Level level) { super(type, level); }
    public boolean hurt(DamageSource source, float amount) { throw null; }
    public void die(DamageSource source) { throw null; }
    protected void dropCustomDeathLoot(DamageSource source, int looting, boolean recentlyHit) { throw null; }
    protected SoundEvent getHurtSound(DamageSource source) { throw null; }
    protected SoundEvent getDeathSound() { throw null; }
    public ItemStack getItemInHand(InteractionHand hand) { throw null; }
    public void startUsingItem(InteractionHand hand) { throw null; }
    public float getHealth() { throw null; }
    public void heal(float amount) { throw null; }
    public boolean addEffect(MobEffectInstance effect) { throw null; }
    public boolean canBreatheUnderwater() { throw null; }
    public void travel(Vec3 travelVector) { throw null; }
    public void setSpeed(float speed) { throw null; }
    public double getAttributeValue(Attribute attribute) { throw null; }
    public float yBodyRot;
    public float yHeadRot;
    public float xxa;
    public float zza;
    protected void defineSynchedData() { throw null; }
    public void readAdditionalSaveData(CompoundTag tag) { throw null; }
    public void addAdditionalSaveData(CompoundTag tag) { throw null; }
    public abstract Iterable<ItemStack> getArmorSlots();
    public abstract ItemStack getItemBySlot(EquipmentSlot slot);
    public abstract void setItemSlot(EquipmentSlot slot, ItemStack stack);
    public abstract HumanoidArm getMainArm();
}
