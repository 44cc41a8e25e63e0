package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
public class PanicGoal extends Goal {
    public PanicGoal(PathfinderMob mob, double speed) {}
    public boolean canUse() { throw null; }
}
