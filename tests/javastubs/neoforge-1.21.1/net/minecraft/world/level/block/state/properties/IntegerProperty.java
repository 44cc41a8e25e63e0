package net.minecraft.world.level.block.state.properties;

public class IntegerProperty extends Property<Integer> {
    protected IntegerProperty() {}
    public static IntegerProperty create(String name, int min, int max) { throw null; }
}
