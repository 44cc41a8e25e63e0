package net.minecraft.entity.ai.goal;

import net.minecraft.entity.mob.PathAwareEntity;
public class EscapeDangerGoal extends Goal {
    public EscapeDangerGoal(PathAwareEntity mob, double speed) {}
    public boolean canStart() { throw null; }
}
