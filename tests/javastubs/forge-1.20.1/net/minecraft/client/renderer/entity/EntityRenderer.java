package net.minecraft.client.renderer.entity;

import com.mojang.blaze3d.vertex.PoseStack;
import net.minecraft.client.renderer.MultiBufferSource;
import net.minecraft.resources.ResourceLocation;
import net.minecraft.world.entity.Entity;
public abstract class EntityRenderer<T extends Entity> {
    protected final EntityRenderDispatcher entityRenderDispatcher = null;
    protected EntityRenderer(EntityRendererProvider.Context ctx) {}
    public void render(T entity, float yaw, float partial, PoseStack pose, MultiBufferSource buffers, int light) { throw null; }
    public abstract ResourceLocation getTextureLocation(T entity);
}
