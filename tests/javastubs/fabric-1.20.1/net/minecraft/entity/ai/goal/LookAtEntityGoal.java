package net.minecraft.entity.ai.goal;

import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.mob.MobEntity;
public class LookAtEntityGoal extends Goal {
    public LookAtEntityGoal(MobEntity mob, Class<? extends LivingEntity> target, float range) {}
    public boolean canStart() { throw null; }
}
