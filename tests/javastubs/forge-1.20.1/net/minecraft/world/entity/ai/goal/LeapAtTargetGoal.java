package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.Mob;

public class LeapAtTargetGoal extends Goal {
    public LeapAtTargetGoal(net.minecraft.world.entity.Mob mob, float yd) {}
    public boolean canUse() { throw null; }
}
