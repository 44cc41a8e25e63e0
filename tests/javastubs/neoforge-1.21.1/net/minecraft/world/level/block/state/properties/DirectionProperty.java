package net.minecraft.world.level.block.state.properties;

import net.minecraft.core.Direction;
public class DirectionProperty extends EnumProperty<Direction> {
    DirectionProperty() {}
}
