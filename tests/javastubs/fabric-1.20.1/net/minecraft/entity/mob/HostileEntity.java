package net.minecraft.entity.mob;

import net.minecraft.entity.EntityType;
import net.minecraft.world.World;

public abstract class HostileEntity extends PathAwareEntity {
    protected HostileEntity(EntityType<? extends HostileEntity> type, World world) { super(type, world); }
}
