package net.minecraft.state.property;

public class BooleanProperty extends Property<Boolean> {
    protected BooleanProperty() {}
    public static BooleanProperty of(String name) { throw null; }
}
