package net.fabricmc.fabric.api.client.rendering.v1;

import net.minecraft.client.model.TexturedModelData;
import net.minecraft.client.render.entity.model.EntityModelLayer;
public final class EntityModelLayerRegistry {
    private EntityModelLayerRegistry() {}
    public static void registerModelLayer(EntityModelLayer layer, TexturedModelDataProvider provider) { throw null; }
    @FunctionalInterface
    public interface TexturedModelDataProvider {
        TexturedModelData createModelData();
    }
}
