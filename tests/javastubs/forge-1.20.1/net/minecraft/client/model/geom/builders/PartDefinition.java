package net.minecraft.client.model.geom.builders;

import net.minecraft.client.model.geom.PartPose;
public class PartDefinition {
    protected PartDefinition() {}
    public PartDefinition addOrReplaceChild(String name, CubeListBuilder cubes, PartPose pose) { throw null; }
}
