package net.minecraft.world;

public interface Container {
    int getContainerSize();
}
