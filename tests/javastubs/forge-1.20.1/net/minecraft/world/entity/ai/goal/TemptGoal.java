package net.minecraft.world.entity.ai.goal;

public class TemptGoal extends Goal {
    public TemptGoal(net.minecraft.world.entity.PathfinderMob mob, double speedModifier, net.minecraft.world.item.crafting.Ingredient items, boolean canScare) {}
    public boolean canUse() { throw null; }
}
