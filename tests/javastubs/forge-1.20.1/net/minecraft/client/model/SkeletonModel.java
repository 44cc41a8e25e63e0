package net.minecraft.client.model;

import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Mob;
import net.minecraft.world.entity.monster.RangedAttackMob;
public class SkeletonModel<T extends Mob & RangedAttackMob> extends PigModel<T> {
    public SkeletonModel(ModelPart root) { super(root); }
}
