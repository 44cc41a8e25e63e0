package net.minecraft.world.entity.ai.goal.target;

import net.minecraft.world.entity.ai.goal.Goal;
public abstract class TargetGoal extends Goal {
}
