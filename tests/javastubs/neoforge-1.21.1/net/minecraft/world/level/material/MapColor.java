package net.minecraft.world.level.material;

public final class MapColor {
    private MapColor() {}
    public static final MapColor NONE = null, GRASS = null, SAND = null, WOOL = null, FIRE = null, ICE = null, METAL = null, PLANT = null,
        SNOW = null, CLAY = null, DIRT = null, STONE = null, WATER = null, WOOD = null;
}
