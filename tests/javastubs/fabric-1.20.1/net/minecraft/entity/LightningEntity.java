package net.minecraft.entity;

import net.minecraft.world.World;
public class LightningEntity extends Entity {
    public LightningEntity(EntityType<? extends LightningEntity> type, World world) { super(type, world); }
}
