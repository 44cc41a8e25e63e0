package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.MobEntity;
public class SwimGoal extends Goal {
    public SwimGoal(MobEntity mob) {}
    public boolean canStart() { throw null; }
}
