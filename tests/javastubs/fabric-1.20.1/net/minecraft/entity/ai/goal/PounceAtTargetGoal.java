package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.MobEntity;
public class PounceAtTargetGoal extends Goal {
    public PounceAtTargetGoal(MobEntity mob, float velocity) {}
    public boolean canStart() { throw null; }
}
