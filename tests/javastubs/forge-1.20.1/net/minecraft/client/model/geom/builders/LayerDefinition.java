package net.minecraft.client.model.geom.builders;

public class LayerDefinition {
    private LayerDefinition() {}
    public static LayerDefinition create(MeshDefinition mesh, int width, int height) { throw null; }
}
