package net.minecraft.world.entity.ai.goal;

import net.minecraft.world.entity.PathfinderMob;
public class WaterAvoidingRandomStrollGoal extends RandomStrollGoal {
    public WaterAvoidingRandomStrollGoal(PathfinderMob mob, double speed) { super(mob, speed); }
}
