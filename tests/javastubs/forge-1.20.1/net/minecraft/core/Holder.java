package net.minecraft.core;

public interface Holder<T> {
    T value();
    class Reference<T> implements Holder<T> {
        protected Reference() {}
        @Override
        public T value() { throw null; }
    }
}
