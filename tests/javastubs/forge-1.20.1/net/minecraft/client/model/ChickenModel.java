package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
public class ChickenModel<T extends Entity> extends PigModel<T> {
    public ChickenModel(ModelPart root) { super(root); }
}
