package net.minecraft.client.render.entity;

import net.minecraft.client.render.VertexConsumerProvider;
import net.minecraft.client.util.math.MatrixStack;
import net.minecraft.entity.Entity;
import net.minecraft.util.Identifier;
public abstract class EntityRenderer<T extends Entity> {
    protected final EntityRenderDispatcher dispatcher = null;
    protected EntityRenderer(EntityRendererFactory.Context ctx) {}
    public void render(T entity, float yaw, float tickDelta, MatrixStack matrices, VertexConsumerProvider vertexConsumers, int light) { throw null; }
    public abstract Identifier getTexture(T entity);
}
