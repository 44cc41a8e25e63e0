package net.minecraft.entity.player;
import net.minecraft.entity.EquipmentSlot;
import net.minecraft.util.Arm;
import net.minecraft.nbt.NbtCompound;

import net.minecraft.entity.EntityType;
import net.minecraft.entity.LivingEntity;
import net.minecraft.item.ItemStack;
import net.minecraft.util.Hand;
import net.minecraft.world.World;
public abstract class PlayerEntity extends LivingEntity {
    protected PlayerEntity(EntityType<? extends PlayerEntity> type, World world) { super(type, world); }
    public PlayerInventory getInventory() { throw null; }
    public ItemStack getStackInHand(Hand hand) { throw null; }
    public void addExperience(int experience) { throw null; }
    protected void initDataTracker() { throw null; }
    public void readCustomDataFromNbt(NbtCompound nbt) { throw null; }
    public void writeCustomDataToNbt(NbtCompound nbt) { throw null; }
    public Iterable<ItemStack> getArmorItems() { throw null; }
    public ItemStack getEquippedStack(EquipmentSlot slot) { throw null; }
    public void equipStack(EquipmentSlot slot, ItemStack stack) { throw null; }
    public Arm getMainArm() { throw null; }
    public abstract boolean isSpectator();
    public abstract boolean isCreative();
}
