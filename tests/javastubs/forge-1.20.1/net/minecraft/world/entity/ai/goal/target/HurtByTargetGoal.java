package net.minecraft.world.entity.ai.goal.target;

import net.minecraft.world.entity.PathfinderMob;
public class HurtByTargetGoal extends TargetGoal {
    public HurtByTargetGoal(PathfinderMob mob, Class<?>... ignore) {}
    public boolean canUse() { throw null; }
}
