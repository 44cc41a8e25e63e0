package net.minecraft.world;

public class DifficultyInstance {
    DifficultyInstance() {}
}
