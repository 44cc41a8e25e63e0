package net.minecraft.entity.passive;

import net.minecraft.entity.EntityType;
import net.minecraft.world.World;
public abstract class AnimalEntity extends PassiveEntity {
    protected AnimalEntity(EntityType<? extends AnimalEntity> type, World world) { super(type, world); }
}
