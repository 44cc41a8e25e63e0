package net.minecraft.state.property;

import net.minecraft.util.StringIdentifiable;
public class EnumProperty<T extends Enum<T> & StringIdentifiable> extends Property<T> {
    EnumProperty() {}
    public static <T extends Enum<T> & StringIdentifiable> EnumProperty<T> of(String name, Class<T> type) { throw null; }
}
