package net.minecraft.world.entity.ai.goal;

public abstract class Goal {
    public abstract boolean canUse();
}
