package net.minecraft.state;

import net.minecraft.state.property.Property;
public abstract class State<O, S> {
    public <T extends Comparable<T>, V extends T> S with(Property<T> property, V value) { throw null; }
    public <T extends Comparable<T>> T get(Property<T> property) { throw null; }
}
