package net.minecraft.client.renderer.entity;

import net.minecraft.client.model.EntityModel;
import net.minecraft.world.entity.LivingEntity;

public abstract class LivingEntityRenderer<T extends LivingEntity, M extends EntityModel<T>> extends EntityRenderer<T> implements RenderLayerParent<T, M> {
    protected M model;
    public LivingEntityRenderer(EntityRendererProvider.Context context, M model, float shadowRadius) { super(context); }
    public M getModel() { throw null; }
}
