package net.minecraft.item;

import net.minecraft.util.math.Direction;
public class ItemPlacementContext {
    ItemPlacementContext() {}
    public Direction getHorizontalPlayerFacing() { throw null; }
}
