package net.minecraft.registry;

import net.minecraft.util.Identifier;
public interface Registry<T> {
    static <V, T extends V> T register(Registry<V> registry, Identifier id, T entry) { throw null; }
    T get(Identifier id);
}
