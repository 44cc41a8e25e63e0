package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.mob.ZombieEntity;
public class ZombieEntityModel<T extends ZombieEntity> extends PigEntityModel<T> {
    public ZombieEntityModel(ModelPart root) { super(root); }
}
