package net.minecraft.block;

public final class MapColor {
    private MapColor() {}
    public static final MapColor CLEAR = null, PALE_GREEN = null, PALE_YELLOW = null, WHITE_GRAY = null, IRON_GRAY = null, WHITE = null, STONE_GRAY = null, OAK_TAN = null;
}
