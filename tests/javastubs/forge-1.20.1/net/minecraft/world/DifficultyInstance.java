package net.minecraft.world;

public class DifficultyInstance {
    private DifficultyInstance() {}
}
