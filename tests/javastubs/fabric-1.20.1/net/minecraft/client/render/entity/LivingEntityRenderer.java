package net.minecraft.client.render.entity;

import net.minecraft.client.render.entity.model.EntityModel;
import net.minecraft.entity.LivingEntity;
public abstract class LivingEntityRenderer<T extends LivingEntity, M extends EntityModel<T>> extends EntityRenderer<T> {
    public LivingEntityRenderer(EntityRendererFactory.Context ctx, M model, float shadowRadius) { super(ctx); }
}
