package net.minecraft.client.model;

public class ModelTransform {
    private ModelTransform() {}
    public static final ModelTransform NONE = null;
}
