package net.minecraft.world.entity.item;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.world.entity.Entity;
import net.minecraft.world.entity.EntityType;
import net.minecraft.world.level.Level;

public class ItemEntity extends Entity {
    public ItemEntity(EntityType<? extends ItemEntity> type, Level level) { super(type, level); }
    protected void defineSynchedData() { throw null; }
    protected void readAdditionalSaveData(CompoundTag tag) { throw null; }
    protected void addAdditionalSaveData(CompoundTag tag) { throw null; }
}
