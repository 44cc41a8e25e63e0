package net.minecraft.world;

public class DifficultyInstance {
    protected DifficultyInstance() {}
}
