package net.minecraft.world.item.context;

import net.minecraft.core.Direction;

public class UseOnContext {
    protected UseOnContext() {}
    public Direction getHorizontalDirection() { throw null; }
}
