package net.minecraft.world.entity.ai.goal;

public class PanicGoal extends Goal {
    public PanicGoal(net.minecraft.world.entity.PathfinderMob mob, double speedModifier) {}
    public boolean canUse() { throw null; }
}
