package net.minecraft.client.render.entity.model;

import net.minecraft.client.model.ModelPart;
import net.minecraft.entity.mob.HostileEntity;

public abstract class AbstractZombieModel<T extends HostileEntity> extends BipedEntityModel<T> {
    protected AbstractZombieModel(ModelPart root) { super(root); }
    public abstract boolean isAttacking(T entity);
}
