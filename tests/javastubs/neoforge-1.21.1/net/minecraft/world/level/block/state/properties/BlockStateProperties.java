package net.minecraft.world.level.block.state.properties;

public class BlockStateProperties {
    public static final BooleanProperty LIT = null, POWERED = null, OPEN = null, ENABLED = null, TRIGGERED = null, INVERTED = null, WATERLOGGED = null;
    public static final DirectionProperty HORIZONTAL_FACING = null;
}
