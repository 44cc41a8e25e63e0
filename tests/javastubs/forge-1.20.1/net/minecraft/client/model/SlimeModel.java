package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;
public class SlimeModel<T extends Entity> extends PigModel<T> {
    public SlimeModel(ModelPart root) { super(root); }
}
