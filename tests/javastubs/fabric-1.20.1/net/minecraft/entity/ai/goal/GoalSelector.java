package net.minecraft.entity.ai.goal;

public class GoalSelector {
    protected GoalSelector() {}
    public void add(int priority, Goal goal) { throw null; }
}
