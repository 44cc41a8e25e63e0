package net.minecraft.registry;

import net.minecraft.util.Identifier;
public class RegistryKey<T> {
    private RegistryKey() {}
    public static <T> RegistryKey<T> of(RegistryKey<? extends Registry<T>> registry, Identifier value) { throw null; }
}
