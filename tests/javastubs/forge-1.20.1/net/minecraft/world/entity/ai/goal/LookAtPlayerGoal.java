package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.Mob;
public class LookAtPlayerGoal extends Goal {
    public LookAtPlayerGoal(Mob mob, Class<? extends LivingEntity> type, float range) {}
    public boolean canUse() { throw null; }
}
