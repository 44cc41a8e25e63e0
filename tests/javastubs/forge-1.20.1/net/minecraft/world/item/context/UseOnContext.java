package net.minecraft.world.item.context;

import net.minecraft.core.Direction;

public class UseOnContext {
    UseOnContext() {}
    public Direction getHorizontalDirection() { throw null; }
}
