package net.minecraft.entity;

import net.minecraft.world.World;
public class ItemEntity extends Entity {
    public ItemEntity(EntityType<? extends ItemEntity> type, World world) { super(type, world); }
}
