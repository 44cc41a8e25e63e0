package net.minecraft.entity.mob;

import net.minecraft.entity.EntityType;
import net.minecraft.world.World;
public abstract class PathAwareEntity extends MobEntity {
    protected PathAwareEntity(EntityType<? extends PathAwareEntity> type, World world) { super(type, world); }
}
