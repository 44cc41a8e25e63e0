package net.minecraft.world.level.block.state;

import net.minecraft.world.level.block.state.properties.Property;
public class StateDefinition<O, S extends StateHolder<O, S>> {
    StateDefinition() {}
    public S any() { throw null; }
    public static class Builder<O, S extends StateHolder<O, S>> {
        Builder() {}
        public Builder<O, S> add(Property<?>... properties) { throw null; }
    }
}
