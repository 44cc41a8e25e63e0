package net.minecraft.registry.entry;

public interface RegistryEntry<T> {
    T value();
    class Reference<T> implements RegistryEntry<T> {
        Reference() {}
        @Override
        public T value() { throw null; }
    }
}
