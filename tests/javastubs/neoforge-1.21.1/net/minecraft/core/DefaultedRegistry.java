package net.minecraft.core;

public interface DefaultedRegistry<T> extends Registry<T> {
    T get(net.minecraft.resources.ResourceLocation name);
}
