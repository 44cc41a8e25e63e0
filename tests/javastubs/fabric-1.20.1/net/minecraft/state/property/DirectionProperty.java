package net.minecraft.state.property;

import net.minecraft.util.math.Direction;
public class DirectionProperty extends EnumProperty<Direction> {
    DirectionProperty() {}
}
