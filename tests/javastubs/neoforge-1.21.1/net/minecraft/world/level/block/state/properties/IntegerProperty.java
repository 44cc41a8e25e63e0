package net.minecraft.world.level.block.state.properties;

public class IntegerProperty extends Property<Integer> {
    IntegerProperty() {}
    public static IntegerProperty create(String name, int min, int max) { throw null; }
}
