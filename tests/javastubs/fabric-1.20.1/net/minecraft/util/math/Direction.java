package net.minecraft.util.math;

import net.minecraft.util.StringIdentifiable;
public enum Direction implements StringIdentifiable {
    DOWN, UP, NORTH, SOUTH, WEST, EAST;
    public Direction getOpposite() { throw null; }
    public String asString() { throw null; }
}
