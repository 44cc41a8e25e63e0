package net.minecraft.world.level.block.state.properties;

public class BlockStateProperties {
    public static final BooleanProperty ATTACHED = null;
    public static final BooleanProperty BOTTOM = null;
    public static final BooleanProperty CONDITIONAL = null;
    public static final BooleanProperty DISARMED = null;
    public static final BooleanProperty DRAG = null;
    public static final BooleanProperty ENABLED = null;
    public static final BooleanProperty EXTENDED = null;
    public static final BooleanProperty EYE = null;
    public static final BooleanProperty FALLING = null;
    public static final BooleanProperty HANGING = null;
    public static final BooleanProperty HAS_BOTTLE_0 = null;
    public static final BooleanProperty HAS_RECORD = null;
    public static final BooleanProperty INVERTED = null;
    public static final BooleanProperty IN_WALL = null;
    public static final BooleanProperty LIT = null;
    public static final BooleanProperty LOCKED = null;
    public static final BooleanProperty OCCUPIED = null;
    public static final BooleanProperty OPEN = null;
    public static final BooleanProperty PERSISTENT = null;
    public static final BooleanProperty POWERED = null;
    public static final BooleanProperty SHORT = null;
    public static final BooleanProperty SIGNAL_FIRE = null;
    public static final BooleanProperty SNOWY = null;
    public static final BooleanProperty TRIGGERED = null;
    public static final BooleanProperty UNSTABLE = null;
    public static final BooleanProperty WATERLOGGED = null;
    public static final DirectionProperty FACING = null;
    public static final DirectionProperty HORIZONTAL_FACING = null;
    public static final IntegerProperty POWER = null;
}
