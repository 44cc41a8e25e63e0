package net.minecraft.client.model;

public class ModelPartData {
    ModelPartData() {}
    public ModelPartData addChild(String name, ModelPartBuilder builder, ModelTransform transform) { throw null; }
}
