package net.fabricmc.fabric.api.blockrenderlayer.v1;

import net.minecraft.block.Block;
import net.minecraft.client.render.RenderLayer;
public interface BlockRenderLayerMap {
    BlockRenderLayerMap INSTANCE = null;
    void putBlock(Block block, RenderLayer layer);
}
