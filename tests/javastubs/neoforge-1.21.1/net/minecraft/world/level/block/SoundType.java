package net.minecraft.world.level.block;

public class SoundType {
    SoundType() {}
    public static final SoundType WOOD = null, GRAVEL = null, GRASS = null, STONE = null, METAL = null, GLASS = null, WOOL = null,
        SAND = null, SNOW = null, LADDER = null, ANVIL = null;
}
