package net.minecraft.client.model.geom.builders;

public class CubeListBuilder {
    public static CubeListBuilder create() { throw null; }
    public CubeListBuilder texOffs(int u, int v) { throw null; }
    public CubeListBuilder addBox(float x, float y, float z, float w, float h, float d, CubeDeformation deformation) { throw null; }
    public CubeListBuilder addBox(float x, float y, float z, float w, float h, float d) { throw null; }
}
