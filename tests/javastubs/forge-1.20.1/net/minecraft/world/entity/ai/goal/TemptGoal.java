package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
import net.minecraft.world.item.crafting.Ingredient;

public class TemptGoal extends Goal {
    public TemptGoal(net.minecraft.world.entity.PathfinderMob mob, double speedModifier, net.minecraft.world.item.crafting.Ingredient items, boolean canScare) {}
    public boolean canUse() { throw null; }
}
