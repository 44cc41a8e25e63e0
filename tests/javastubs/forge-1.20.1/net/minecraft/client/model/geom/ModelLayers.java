package net.minecraft.client.model.geom;

public class ModelLayers {
    public static final ModelLayerLocation PIG = null, COW = null, CHICKEN = null, SPIDER = null, SKELETON = null, ZOMBIE = null, SLIME = null;
}
