package net.minecraft.world.entity.monster;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.level.Level;
public class Zombie extends net.minecraft.world.entity.PathfinderMob {
    public Zombie(EntityType<? extends Zombie> type, Level level) { super(type, level); }
}
