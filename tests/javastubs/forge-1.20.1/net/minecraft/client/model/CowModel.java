package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
public class CowModel<T extends Entity> extends PigModel<T> {
    public CowModel(ModelPart root) { super(root); }
}
