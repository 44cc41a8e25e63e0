package net.minecraft.world.entity;

import net.minecraft.core.BlockPos;
import net.minecraft.network.chat.Component;
import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.entity.item.ItemEntity;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import net.minecraft.world.phys.Vec3;
public abstract class Entity {
    public float yRotO, xRotO;
    public Entity(EntityType<?> type, Level level) {}
    public Level level() { throw null; }
    public BlockPos blockPosition() { throw null; }
    public void tick() { throw null; }
    public boolean hurt(DamageSource source, float amount) { throw null; }
    public void setSecondsOnFire(int seconds) { throw null; }
    public void moveTo(Vec3 pos) { throw null; }
    public ItemEntity spawnAtLocation(ItemStack stack) { throw null; }
    public void sendSystemMessage(Component message) { throw null; }
    public boolean fireImmune() { throw null; }
    public boolean isNoGravity() { throw null; }
    public boolean isSilent() { throw null; }
    public boolean isPushable() { throw null; }
    public boolean isCurrentlyGlowing() { throw null; }
    public boolean isVehicle() { throw null; }
    public boolean isAlive() { throw null; }
    public boolean startRiding(Entity e) { throw null; }
    public Entity getFirstPassenger() { throw null; }
    public float getYRot() { throw null; }
    public float getXRot() { throw null; }
    public void setYRot(float f) { throw null; }
    public void setXRot(float f) { throw null; }
    protected void setRot(float y, float x) { throw null; }
    public boolean causeFallDamage(float distance, float multiplier, DamageSource source) { throw null; }
}
