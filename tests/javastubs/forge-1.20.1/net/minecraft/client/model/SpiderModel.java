package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
public class SpiderModel<T extends Entity> extends PigModel<T> {
    public SpiderModel(ModelPart root) { super(root); }
}
