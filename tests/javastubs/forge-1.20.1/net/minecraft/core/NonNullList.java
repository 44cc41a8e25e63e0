package net.minecraft.core;

import java.util.AbstractList;

public class NonNullList<E> extends AbstractList<E> {
    NonNullList() {}
    public static <E> NonNullList<E> create() { throw null; }
    public static <E> NonNullList<E> withSize(int size, E defaultValue) { throw null; }
    public E get(int index) { throw null; }
    public E set(int index, E value) { throw null; }
    public int size() { throw null; }
}
