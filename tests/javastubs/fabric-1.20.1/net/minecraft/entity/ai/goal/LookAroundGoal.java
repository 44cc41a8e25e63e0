package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.MobEntity;
public class LookAroundGoal extends Goal {
    public LookAroundGoal(MobEntity mob) {}
    public boolean canStart() { throw null; }
}
