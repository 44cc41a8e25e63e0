package net.minecraft.client.renderer.entity;

import net.minecraft.client.model.geom.ModelLayerLocation;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.world.entity.Entity;

@FunctionalInterface
public interface EntityRendererProvider<T extends Entity> {
    EntityRenderer<T> create(EntityRendererProvider.Context context);
    public static class Context {
        private Context() {}
        public ModelPart bakeLayer(ModelLayerLocation layer) { throw null; }
        public EntityRenderDispatcher getEntityRenderDispatcher() { throw null; }
    }
}
