package net.minecraft.world.entity;

public class AnimationState {
    public AnimationState() {}
    public void start(int tickCount) { throw null; }
    public void startIfStopped(int tickCount) { throw null; }
    public void stop() { throw null; }
}
