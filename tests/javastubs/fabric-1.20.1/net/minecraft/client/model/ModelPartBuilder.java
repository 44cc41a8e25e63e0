package net.minecraft.client.model;

public class ModelPartBuilder {
    public static ModelPartBuilder create() { throw null; }
    public ModelPartBuilder uv(int u, int v) { throw null; }
    public ModelPartBuilder cuboid(float x, float y, float z, float w, float h, float d, Dilation extra) { throw null; }
}
