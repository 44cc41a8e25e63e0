package net.minecraft.world.item.context;

public class BlockPlaceContext extends UseOnContext {
    private BlockPlaceContext() {}
}
