package net.minecraft.world.entity;
import net.minecraft.network.syncher.SynchedEntityData;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.core.BlockPos;
import net.minecraft.network.chat.Component;
import net.minecraft.world.level.Level;
import net.minecraft.world.phys.Vec3;
public abstract class Entity {
    public Entity(EntityType<?> type, Level level) {}
    public Level level() { throw null; }
    public BlockPos blockPosition() { throw null; }
    public void igniteForSeconds(float seconds) { throw null; }
    public void moveTo(Vec3 pos) { throw null; }
    public void sendSystemMessage(Component message) { throw null; }
    protected abstract void defineSynchedData(SynchedEntityData.Builder builder);
    protected abstract void readAdditionalSaveData(CompoundTag tag);
    protected abstract void addAdditionalSaveData(CompoundTag tag);
}
