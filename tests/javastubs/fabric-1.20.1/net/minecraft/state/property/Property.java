package net.minecraft.state.property;

public abstract class Property<T extends Comparable<T>> {
    Property() {}
}
