package net.minecraft.world.level.block.state;

import net.minecraft.world.level.block.state.properties.Property;

public abstract class StateHolder<O, S> {
    StateHolder() {}
    public <T extends Comparable<T>> T getValue(Property<T> property) { throw null; }
    public <T extends Comparable<T>, V extends T> S setValue(Property<T> property, V value) { throw null; }
    public <T extends Comparable<T>> boolean hasProperty(Property<T> property) { throw null; }
}
