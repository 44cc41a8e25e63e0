package net.minecraft.world.entity;
import net.minecraft.nbt.CompoundTag;

import net.minecraft.core.BlockPos;
import net.minecraft.network.chat.Component;
import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.entity.item.ItemEntity;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import net.minecraft.world.phys.Vec3;

public abstract class Entity {
    public int tickCount;
    public float yRotO;
    public float xRotO;
    public Entity(EntityType<?> type, Level level) {}
    public Level level() { throw null; }
    public EntityType<?> getType() { throw null; }
    public void tick() { throw null; }
    public ItemEntity spawnAtLocation(ItemStack stack) { throw null; }
    public BlockPos blockPosition() { throw null; }
    public Vec3 position() { throw null; }
    public double getX() { throw null; }
    public double getY() { throw null; }
    public double getZ() { throw null; }
    public float getYRot() { throw null; }
    public void setYRot(float yRot) { throw null; }
    public float getXRot() { throw null; }
    public void setXRot(float xRot) { throw null; }
    protected void setRot(float yRot, float xRot) { throw null; }
    public void moveTo(Vec3 pos) { throw null; }
    public void setSecondsOnFire(int seconds) { throw null; }
    public boolean isVehicle() { throw null; }
    public boolean isAlive() { throw null; }
    public void discard() { throw null; }
    public Entity getFirstPassenger() { throw null; }
    public LivingEntity getControllingPassenger() { throw null; }
    public boolean startRiding(Entity vehicle) { throw null; }
    public boolean fireImmune() { throw null; }
    public boolean isNoGravity() { throw null; }
    public boolean isSilent() { throw null; }
    public boolean isPushable() { throw null; }
    public boolean isCurrentlyGlowing() { throw null; }
    public boolean causeFallDamage(float fallDistance, float multiplier, DamageSource source) { throw null; }
    public void setCustomName(Component name) { throw null; }
    public void sendSystemMessage(Component component) { throw null; }
    public boolean hurt(DamageSource source, float amount) { throw null; }
    protected abstract void defineSynchedData();
    protected abstract void readAdditionalSaveData(CompoundTag tag);
    protected abstract void addAdditionalSaveData(CompoundTag tag);
}
