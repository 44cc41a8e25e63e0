package net.minecraft.entity.ai.goal;

public class GoalSelector {
    GoalSelector() {}
    public void add(int priority, Goal goal) { throw null; }
}
