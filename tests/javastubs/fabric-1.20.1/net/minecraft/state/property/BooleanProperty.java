package net.minecraft.state.property;

public class BooleanProperty extends Property<Boolean> {
    BooleanProperty() {}
    public static BooleanProperty of(String name) { throw null; }
}
