package net.minecraft.registry;

public interface DefaultedRegistry<T> extends Registry<T> {
}
