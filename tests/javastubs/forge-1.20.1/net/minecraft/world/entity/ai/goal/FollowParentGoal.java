package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.animal.Animal;
public class FollowParentGoal extends Goal {
    public FollowParentGoal(Animal animal, double speed) {}
    public boolean canUse() { throw null; }
}
