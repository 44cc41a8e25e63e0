package net.minecraft.world.entity;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.world.level.Level;

public class LightningBolt extends Entity {
    public LightningBolt(EntityType<? extends LightningBolt> type, Level level) { super(type, level); }
    protected void defineSynchedData() { throw null; }
    protected void readAdditionalSaveData(CompoundTag tag) { throw null; }
    protected void addAdditionalSaveData(CompoundTag tag) { throw null; }
}
