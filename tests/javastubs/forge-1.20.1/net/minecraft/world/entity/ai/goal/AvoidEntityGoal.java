package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.PathfinderMob;
public class AvoidEntityGoal<T extends LivingEntity> extends Goal {
    public AvoidEntityGoal(PathfinderMob mob, Class<T> type, float distance, double walk, double sprint) {}
    public boolean canUse() { throw null; }
}
