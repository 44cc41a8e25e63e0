package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;
public class CowEntityModel<T extends Entity> extends PigEntityModel<T> {
    public CowEntityModel(ModelPart root) { super(root); }
}
