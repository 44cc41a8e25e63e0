package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
public class MeleeAttackGoal extends Goal {
    public MeleeAttackGoal(PathfinderMob mob, double speed, boolean followWithoutSight) {}
    public boolean canUse() { throw null; }
}
