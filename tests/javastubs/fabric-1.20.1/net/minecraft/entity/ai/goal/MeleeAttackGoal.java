package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.PathAwareEntity;
public class MeleeAttackGoal extends Goal {
    public MeleeAttackGoal(PathAwareEntity mob, double speed, boolean pauseWhenMobIdle) {}
    public boolean canStart() { throw null; }
}
