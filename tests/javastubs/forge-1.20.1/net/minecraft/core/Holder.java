package net.minecraft.core;

public interface Holder<T> {
    T value();
    class Reference<T> implements Holder<T> {
        Reference() {}
        @Override
        public T value() { throw null; }
    }
}
