package net.minecraft.entity.ai.goal;

public abstract class Goal {
    public abstract boolean canStart();
}
