package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;

public class CowEntityModel<T extends Entity> extends QuadrupedEntityModel<T> {
    public CowEntityModel(ModelPart root) { super(root, false, 10.0F, 4.0F, 2.0F, 2.0F, 24); }
}
