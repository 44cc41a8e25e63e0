package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.Entity;
public class SlimeEntityModel<T extends Entity> extends PigEntityModel<T> {
    public SlimeEntityModel(ModelPart root) { super(root); }
}
