package net.minecraft.core;

public class NonNullList<E> extends java.util.AbstractList<E> {
    NonNullList() {}
    public static <E> NonNullList<E> withSize(int size, E fill) { throw null; }
    public E get(int i) { throw null; }
    public int size() { throw null; }
}
