package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.PathAwareEntity;
public class RevengeGoal extends Goal {
    public RevengeGoal(PathAwareEntity mob, Class<?>... noRevengeTypes) {}
    public boolean canStart() { throw null; }
}
