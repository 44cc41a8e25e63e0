package net.minecraft.world.entity.ai.goal;

public class FollowParentGoal extends Goal {
    public FollowParentGoal(net.minecraft.world.entity.animal.Animal animal, double speedModifier) {}
    public boolean canUse() { throw null; }
}
