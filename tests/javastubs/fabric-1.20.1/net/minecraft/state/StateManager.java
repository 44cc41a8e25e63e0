package net.minecraft.state;

import net.minecraft.state.property.Property;
public class StateManager<O, S extends State<O, S>> {
    StateManager() {}
    public static class Builder<O, S extends State<O, S>> {
        Builder() {}
        public Builder<O, S> add(Property<?>... properties) { throw null; }
    }
}
