package net.minecraft.client.renderer.entity;

import net.minecraft.client.model.EntityModel;
import net.minecraft.world.entity.LivingEntity;
public abstract class LivingEntityRenderer<T extends LivingEntity, M extends EntityModel<T>> extends EntityRenderer<T> {
    public LivingEntityRenderer(EntityRendererProvider.Context ctx, M model, float shadow) { super(ctx); }
}
