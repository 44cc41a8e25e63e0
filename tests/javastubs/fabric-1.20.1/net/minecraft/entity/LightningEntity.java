package net.minecraft.entity;
import net.minecraft.nbt.NbtCompound;

import net.minecraft.world.World;
public class LightningEntity extends Entity {
    public LightningEntity(EntityType<? extends LightningEntity> type, World world) { super(type, world); }
    protected void initDataTracker() { throw null; }
    public void readCustomDataFromNbt(NbtCompound nbt) { throw null; }
    public void writeCustomDataToNbt(NbtCompound nbt) { throw null; }
}
