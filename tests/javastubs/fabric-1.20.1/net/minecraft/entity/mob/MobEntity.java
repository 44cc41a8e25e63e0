package net.minecraft.entity.mob;
import net.minecraft.entity.EquipmentSlot;
import net.minecraft.util.Arm;
import net.minecraft.item.ItemStack;
import net.minecraft.nbt.NbtCompound;

import net.minecraft.entity.EntityType;
import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.ai.goal.GoalSelector;
import net.minecraft.entity.attribute.DefaultAttributeContainer;
import net.minecraft.sound.SoundEvent;
import net.minecraft.world.World;
public abstract class MobEntity extends LivingEntity {
    protected final GoalSelector goalSelector = null;
    protected final GoalSelector targetSelector = null;
    protected MobEntity(EntityType<? extends MobEntity> type, World world) { super(type, world); }
    protected void initGoals() { throw null; }
    public static DefaultAttributeContainer.Builder createMobAttributes() { throw null; }
    protected SoundEvent getAmbientSound() { throw null; }
    public boolean cannotDespawn() { throw null; }
    public boolean canImmediatelyDespawn(double distanceSquared) { throw null; }
    protected net.minecraft.util.ActionResult interactMob(net.minecraft.entity.player.PlayerEntity player, net.minecraft.util.Hand hand) { throw null; }
    protected void initDataTracker() { throw null; }
    public void readCustomDataFromNbt(NbtCompound nbt) { throw null; }
    public void writeCustomDataToNbt(NbtCompound nbt) { throw null; }
    public Iterable<ItemStack> getArmorItems() { throw null; }
    public ItemStack getEquippedStack(EquipmentSlot slot) { throw null; }
    public void equipStack(EquipmentSlot slot, ItemStack stack) { throw null; }
    public Arm getMainArm() { throw null; }
}
