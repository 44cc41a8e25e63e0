package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.PathAwareEntity;
import net.minecraft.recipe.Ingredient;
public class TemptGoal extends Goal {
    public TemptGoal(PathAwareEntity entity, double speed, Ingredient food, boolean canBeScared) {}
    public boolean canStart() { throw null; }
}
