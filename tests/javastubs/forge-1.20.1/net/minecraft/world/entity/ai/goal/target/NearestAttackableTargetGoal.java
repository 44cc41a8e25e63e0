package net.minecraft.world.entity.ai.goal.target;

import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.Mob;
public class NearestAttackableTargetGoal<T extends LivingEntity> extends TargetGoal {
    public NearestAttackableTargetGoal(Mob mob, Class<T> type, boolean mustSee) {}
    public boolean canUse() { throw null; }
}
