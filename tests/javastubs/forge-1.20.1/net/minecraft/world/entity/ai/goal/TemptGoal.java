package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
import net.minecraft.world.item.crafting.Ingredient;
public class TemptGoal extends Goal {
    public TemptGoal(PathfinderMob mob, double speed, Ingredient items, boolean scared) {}
    public boolean canUse() { throw null; }
}
