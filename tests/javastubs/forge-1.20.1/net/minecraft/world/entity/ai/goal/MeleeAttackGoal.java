package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;

public class MeleeAttackGoal extends Goal {
    public MeleeAttackGoal(PathfinderMob mob, double speedModifier, boolean followingTargetEvenIfNotSeen) {}
    public boolean canUse() { throw null; }
}
