package net.minecraft.world.entity.monster;

public interface RangedAttackMob {
}
