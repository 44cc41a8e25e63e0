package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.mob.MobEntity;
import net.minecraft.entity.ranged.RangedAttackMob;

public class SkeletonEntityModel<T extends MobEntity & RangedAttackMob> extends BipedEntityModel<T> {
    public SkeletonEntityModel(ModelPart root) { super(root); }
}
