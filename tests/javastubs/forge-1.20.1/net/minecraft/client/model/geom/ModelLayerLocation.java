package net.minecraft.client.model.geom;

import net.minecraft.resources.ResourceLocation;
public final class ModelLayerLocation {
    public ModelLayerLocation(ResourceLocation model, String layer) {}
}
