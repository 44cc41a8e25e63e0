package net.minecraft.entity;

import net.minecraft.entity.ItemEntity;
import net.minecraft.item.ItemStack;
import net.minecraft.text.Text;
import net.minecraft.util.math.BlockPos;
import net.minecraft.util.math.Vec3d;
import net.minecraft.world.World;
import net.minecraft.entity.damage.DamageSource;
public abstract class Entity {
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
}
