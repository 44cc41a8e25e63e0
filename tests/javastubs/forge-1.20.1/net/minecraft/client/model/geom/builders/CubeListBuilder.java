package net.minecraft.client.model.geom.builders;

public class CubeListBuilder {
    public CubeListBuilder() {}
    public static CubeListBuilder create() { throw null; }
    public CubeListBuilder texOffs(int xTexOffs, int yTexOffs) { throw null; }
    public CubeListBuilder mirror() { throw null; }
    public CubeListBuilder addBox(float originX, float originY, float originZ, float dimensionX, float dimensionY, float dimensionZ) { throw null; }
    public CubeListBuilder addBox(float originX, float originY, float originZ, float dimensionX, float dimensionY, float dimensionZ, CubeDeformation cubeDeformation) { throw null; }
}
