package net.minecraft.world.entity.ai.goal;

public abstract class Goal {
    public Goal() {}
    public abstract boolean canUse();
}
