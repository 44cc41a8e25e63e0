package net.minecraftforge.registries;

import java.util.function.Supplier;
public final class RegistryObject<T> implements Supplier<T> {
    private RegistryObject() {}
    public T get() { throw null; }
}
