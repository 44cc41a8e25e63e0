package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;
public class ChickenEntityModel<T extends Entity> extends PigEntityModel<T> {
    public ChickenEntityModel(ModelPart root) { super(root); }
}
