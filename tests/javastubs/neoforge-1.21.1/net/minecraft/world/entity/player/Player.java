package net.minecraft.world.entity.player;
import net.minecraft.network.syncher.SynchedEntityData;
import net.minecraft.world.entity.HumanoidArm;
import net.minecraft.world.entity.EquipmentSlot;
import net.minecraft.world.item.ItemStack;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.level.Level;
import net.minecraft.world.MenuProvider;
public abstract class Player extends LivingEntity {
    protected Player(EntityType<? extends Player> type, Level level) { super(type, level); }
    public Inventory getInventory() { throw null; }
    public java.util.OptionalInt openMenu(MenuProvider provider) { throw null; }
    public void giveExperiencePoints(int amount) { throw null; }
    protected void defineSynchedData(SynchedEntityData.Builder builder) { throw null; }
    public void readAdditionalSaveData(CompoundTag tag) { throw null; }
    public void addAdditionalSaveData(CompoundTag tag) { throw null; }
    public Iterable<ItemStack> getArmorSlots() { throw null; }
    public ItemStack getItemBySlot(EquipmentSlot slot) { throw null; }
    public void setItemSlot(EquipmentSlot slot, ItemStack stack) { throw null; }
    public HumanoidArm getMainArm() { throw null; }
    public abstract boolean isSpectator();
    public abstract boolean isCreative();
}
