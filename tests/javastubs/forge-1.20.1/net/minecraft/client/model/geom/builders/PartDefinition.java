package net.minecraft.client.model.geom.builders;

import net.minecraft.client.model.geom.PartPose;

public class PartDefinition {
    private PartDefinition() {}
    public PartDefinition addOrReplaceChild(String name, CubeListBuilder cubes, PartPose partPose) { throw null; }
}
