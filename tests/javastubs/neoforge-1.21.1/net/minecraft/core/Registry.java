package net.minecraft.core;

public interface Registry<T> {
    T get(net.minecraft.resources.ResourceLocation name);
}
