package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.PathAwareEntity;
public class WanderAroundFarGoal extends Goal {
    public WanderAroundFarGoal(PathAwareEntity mob, double speed) {}
    public boolean canStart() { throw null; }
}
