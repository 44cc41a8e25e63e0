package net.minecraft.world.level.block.state.properties;

public abstract class Property<T extends Comparable<T>> {
    protected Property(String name, Class<T> valueClass) {}
    public String getName() { throw null; }
}
