package net.minecraft.client.model.geom;

public class ModelLayers {
    public static final ModelLayerLocation PIG = null;
    public static final ModelLayerLocation COW = null;
    public static final ModelLayerLocation CHICKEN = null;
    public static final ModelLayerLocation SPIDER = null;
    public static final ModelLayerLocation SKELETON = null;
    public static final ModelLayerLocation ZOMBIE = null;
    public static final ModelLayerLocation SLIME = null;
}
