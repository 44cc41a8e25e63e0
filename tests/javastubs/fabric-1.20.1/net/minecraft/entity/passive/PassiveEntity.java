package net.minecraft.entity.passive;

import net.minecraft.entity.EntityType;
import net.minecraft.entity.mob.PathAwareEntity;
import net.minecraft.server.world.ServerWorld;
import net.minecraft.world.World;
public abstract class PassiveEntity extends PathAwareEntity {
    protected PassiveEntity(EntityType<? extends PassiveEntity> type, World world) { super(type, world); }
    public abstract PassiveEntity createChild(ServerWorld world, PassiveEntity entity);
}
