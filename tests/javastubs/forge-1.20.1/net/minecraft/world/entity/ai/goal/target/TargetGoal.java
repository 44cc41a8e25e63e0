package net.minecraft.world.entity.ai.goal.target;

import net.minecraft.world.entity.Mob;
import net.minecraft.world.entity.ai.goal.Goal;

public abstract class TargetGoal extends Goal {
    public TargetGoal(Mob mob, boolean mustSee) {}
}
