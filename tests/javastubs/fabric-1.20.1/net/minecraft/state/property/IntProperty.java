package net.minecraft.state.property;

public class IntProperty extends Property<Integer> {
    IntProperty() {}
    public static IntProperty of(String name, int min, int max) { throw null; }
}
