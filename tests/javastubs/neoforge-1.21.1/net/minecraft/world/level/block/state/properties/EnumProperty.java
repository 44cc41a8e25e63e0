package net.minecraft.world.level.block.state.properties;

import net.minecraft.util.StringRepresentable;
public class EnumProperty<T extends Enum<T> & StringRepresentable> extends Property<T> {
    EnumProperty() {}
    public static <T extends Enum<T> & StringRepresentable> EnumProperty<T> create(String name, Class<T> type) { throw null; }
}
