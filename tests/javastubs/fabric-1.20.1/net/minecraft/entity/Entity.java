package net.minecraft.entity;
import net.minecraft.nbt.NbtCompound;

import net.minecraft.entity.ItemEntity;
import net.minecraft.item.ItemStack;
import net.minecraft.text.Text;
import net.minecraft.util.math.BlockPos;
import net.minecraft.util.math.Vec3d;
import net.minecraft.world.World;
import net.minecraft.entity.damage.DamageSource;
public abstract class Entity {
    public int age;
    public float prevYaw;
    public boolean isFireImmune() { throw null; }
    public boolean hasNoGravity() { throw null; }
    public boolean isSilent() { throw null; }
    public boolean isPushable() { throw null; }
    public boolean isGlowing() { throw null; }
    public boolean handleFallDamage(float fallDistance, float damageMultiplier, DamageSource damageSource) { throw null; }
    public boolean hasPassengers() { throw null; }
    public Entity getFirstPassenger() { throw null; }
    public LivingEntity getControllingPassenger() { throw null; }
    public boolean startRiding(Entity entity) { throw null; }
    public boolean isAlive() { throw null; }
    public float getYaw() { throw null; }
    public void setYaw(float yaw) { throw null; }
    public float getPitch() { throw null; }
    public void setPitch(float pitch) { throw null; }
    protected void setRotation(float yaw, float pitch) { throw null; }
    public Entity(EntityType<?> type, World world) {}
    public World getWorld() { throw null; }
    public EntityType<?> getType() { throw null; }
    public BlockPos getBlockPos() { throw null; }
    public void tick() { throw null; }
    public boolean damage(DamageSource source, float amount) { throw null; }
    public void setOnFireFor(int seconds) { throw null; }
    public void refreshPositionAfterTeleport(Vec3d pos) { throw null; }
    public ItemEntity dropStack(ItemStack stack) { throw null; }
    public void sendMessage(Text message) { throw null; }
    protected abstract void initDataTracker();
    protected abstract void readCustomDataFromNbt(NbtCompound nbt);
    protected abstract void writeCustomDataToNbt(NbtCompound nbt);
}
