package net.minecraft.client.model.geom.builders;

public class MeshDefinition {
    public MeshDefinition() {}
    public PartDefinition getRoot() { throw null; }
}
