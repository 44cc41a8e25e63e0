package net.minecraft.world.level.block.state.properties;

import net.minecraft.util.StringRepresentable;

public class EnumProperty<T extends Enum<T> & StringRepresentable> extends Property<T> {
    protected EnumProperty(String name, Class<T> valueClass, java.util.Collection<T> values) { super(name, valueClass); }
    public static <T extends Enum<T> & StringRepresentable> EnumProperty<T> create(String name, Class<T> type) { throw null; }
}
