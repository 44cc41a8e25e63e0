package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
public class RandomStrollGoal extends Goal {
    public RandomStrollGoal(PathfinderMob mob, double speed) {}
    public boolean canUse() { throw null; }
}
