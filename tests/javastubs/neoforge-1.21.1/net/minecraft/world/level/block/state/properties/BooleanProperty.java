package net.minecraft.world.level.block.state.properties;

public class BooleanProperty extends Property<Boolean> {
    protected BooleanProperty() {}
    public static BooleanProperty create(String name) { throw null; }
}
