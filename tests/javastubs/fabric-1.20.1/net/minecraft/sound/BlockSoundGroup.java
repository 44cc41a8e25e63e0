package net.minecraft.sound;

public class BlockSoundGroup {
    BlockSoundGroup() {}
    public static final BlockSoundGroup STONE = null, WOOD = null, METAL = null, GLASS = null, SAND = null, GRASS = null, WOOL = null, SNOW = null;
}
