package net.minecraft.entity;
import net.minecraft.util.Arm;
import net.minecraft.item.ItemStack;
import net.minecraft.nbt.NbtCompound;

import net.minecraft.entity.damage.DamageSource;
import net.minecraft.entity.effect.StatusEffectInstance;
import net.minecraft.sound.SoundEvent;
import net.minecraft.world.World;
public abstract class LivingEntity extends Entity {
    public float sidewaysSpeed;
    public float forwardSpeed;
    public float bodyYaw;
    public float headYaw;
    public boolean canBreatheInWater() { throw null; }
    public void travel(net.minecraft.util.math.Vec3d movementInput) { throw null; }
    public void setMovementSpeed(float movementSpeed) { throw null; }
    public double getAttributeValue(net.minecraft.entity.attribute.EntityAttribute attribute) { throw null; }
    protected LivingEntity(EntityType<? extends LivingEntity> type, World world) { super(type, world); }
    public boolean addStatusEffect(StatusEffectInstance effect) { throw null; }
    public void heal(float amount) { throw null; }
    public void onDeath(DamageSource source) { throw null; }
    protected SoundEvent getHurtSound(DamageSource source) { throw null; }
    protected SoundEvent getDeathSound() { throw null; }
    protected void initDataTracker() { throw null; }
    public void readCustomDataFromNbt(NbtCompound nbt) { throw null; }
    public void writeCustomDataToNbt(NbtCompound nbt) { throw null; }
    public abstract Iterable<ItemStack> getArmorItems();
    public abstract ItemStack getEquippedStack(EquipmentSlot slot);
    public abstract void equipStack(EquipmentSlot slot, ItemStack stack);
    public abstract Arm getMainArm();
}
