package net.minecraft.world.entity.ai.goal;

public class GoalSelector {
    protected GoalSelector() {}
    public void addGoal(int priority, Goal goal) { throw null; }
}
