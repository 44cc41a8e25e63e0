package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.mob.MobEntity;
public class SkeletonEntityModel<T extends MobEntity> extends PigEntityModel<T> {
    public SkeletonEntityModel(ModelPart root) { super(root); }
}
