package net.minecraft.entity.mob;

import net.minecraft.entity.EntityType;
import net.minecraft.world.World;
public class ZombieEntity extends HostileEntity {
    public ZombieEntity(EntityType<? extends ZombieEntity> type, World world) { super(type, world); }
}
