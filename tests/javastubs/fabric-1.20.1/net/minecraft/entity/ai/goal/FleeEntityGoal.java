package net.minecraft.entity.ai.goal;

import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.mob.PathAwareEntity;
public class FleeEntityGoal<T extends LivingEntity> extends Goal {
    public FleeEntityGoal(PathAwareEntity mob, Class<T> classToFleeFrom, float distance, double slowSpeed, double fastSpeed) {}
    public boolean canStart() { throw null; }
}
