package net.minecraft.world.entity.ai.goal.target;

import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.Mob;

public class NearestAttackableTargetGoal<T extends LivingEntity> extends TargetGoal {
    public NearestAttackableTargetGoal(Mob mob, Class<T> targetType, boolean mustSee) { super(mob, mustSee); }
    public boolean canUse() { throw null; }
}
