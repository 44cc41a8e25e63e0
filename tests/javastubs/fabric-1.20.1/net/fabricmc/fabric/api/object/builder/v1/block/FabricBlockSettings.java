package net.fabricmc.fabric.api.object.builder.v1.block;

import net.minecraft.block.AbstractBlock;
import net.minecraft.block.MapColor;
import net.minecraft.sound.BlockSoundGroup;
public class FabricBlockSettings extends AbstractBlock.Settings {
    protected FabricBlockSettings() {}
    public static FabricBlockSettings create() { throw null; }
    public FabricBlockSettings mapColor(MapColor color) { throw null; }
    public FabricBlockSettings strength(float hardness, float resistance) { throw null; }
    public FabricBlockSettings sounds(BlockSoundGroup group) { throw null; }
    public FabricBlockSettings luminance(int luminance) { throw null; }
    public FabricBlockSettings nonOpaque() { throw null; }
    public FabricBlockSettings requiresTool() { throw null; }
}
