package net.minecraft.entity.player;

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
}
