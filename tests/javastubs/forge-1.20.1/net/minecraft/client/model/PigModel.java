package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;

public class PigModel<T extends Entity> extends QuadrupedModel<T> {
    public PigModel(ModelPart root) { super(root, false, 0f, 0f, 0f, 0f, 0); }
}
