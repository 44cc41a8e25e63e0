package net.minecraft.entity.ai.goal;

import net.minecraft.entity.passive.AnimalEntity;
public class FollowParentGoal extends Goal {
    public FollowParentGoal(AnimalEntity animal, double speed) {}
    public boolean canStart() { throw null; }
}
