package net.minecraft.world.item.context;

import net.minecraft.core.Direction;
public class BlockPlaceContext {
    BlockPlaceContext() {}
    public Direction getHorizontalDirection() { throw null; }
}
