package net.minecraft.world.inventory;

public interface ContainerLevelAccess {}
