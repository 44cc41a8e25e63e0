package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;

public class PanicGoal extends Goal {
    public PanicGoal(net.minecraft.world.entity.PathfinderMob mob, double speedModifier) {}
    public boolean canUse() { throw null; }
}
