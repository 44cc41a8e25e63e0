package net.minecraft.world.level.block.state.properties;

public class BooleanProperty extends Property<Boolean> {
    BooleanProperty() {}
    public static BooleanProperty create(String name) { throw null; }
}
