package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.animal.Animal;

public class FollowParentGoal extends Goal {
    public FollowParentGoal(net.minecraft.world.entity.animal.Animal animal, double speedModifier) {}
    public boolean canUse() { throw null; }
}
