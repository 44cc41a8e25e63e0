package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.Mob;

public class RandomLookAroundGoal extends Goal {
    public RandomLookAroundGoal(net.minecraft.world.entity.Mob mob) {}
    public boolean canUse() { throw null; }
}
