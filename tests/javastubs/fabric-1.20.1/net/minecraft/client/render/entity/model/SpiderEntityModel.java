package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;
public class SpiderEntityModel<T extends Entity> extends PigEntityModel<T> {
    public SpiderEntityModel(ModelPart root) { super(root); }
}
