package net.minecraft.world.entity;
import net.minecraft.world.item.ItemStack;
import net.minecraft.network.syncher.SynchedEntityData;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.sounds.SoundEvent;
import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.effect.MobEffectInstance;
import net.minecraft.world.entity.ai.attributes.Attribute;
import net.minecraft.world.level.Level;
import net.minecraft.world.phys.Vec3;
public abstract class LivingEntity extends Entity {
    public net.minecraft.world.item.ItemStack getItemInHand(net.minecraft.world.InteractionHand hand) { throw null; }
    public float yBodyRot, yHeadRot, xxa, zza;
    protected LivingEntity(EntityType<? extends LivingEntity> type, Level level) { super(type, level); }
    public boolean addEffect(MobEffectInstance effect) { throw null; }
    public void heal(float amount) { throw null; }
    public void die(DamageSource source) { throw null; }
    public boolean canBreatheUnderwater() { throw null; }
    public LivingEntity getControllingPassenger() { throw null; }
    public void travel(Vec3 dir) { throw null; }
    public void setSpeed(float speed) { throw null; }
    public double getAttributeValue(Attribute attribute) { throw null; }
    protected SoundEvent getHurtSound(DamageSource source) { throw null; }
    protected SoundEvent getDeathSound() { throw null; }
    protected void defineSynchedData(SynchedEntityData.Builder builder) { throw null; }
    public void readAdditionalSaveData(CompoundTag tag) { throw null; }
    public void addAdditionalSaveData(CompoundTag tag) { throw null; }
    public abstract Iterable<ItemStack> getArmorSlots();
    public abstract ItemStack getItemBySlot(EquipmentSlot slot);
    public abstract void setItemSlot(EquipmentSlot slot, ItemStack stack);
    public abstract HumanoidArm getMainArm();
}
