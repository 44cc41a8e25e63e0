package net.fabricmc.fabric.api.client.rendering.v1;

import net.minecraft.client.render.entity.EntityRendererFactory;
import net.minecraft.entity.Entity;
import net.minecraft.entity.EntityType;
public final class EntityRendererRegistry {
    private EntityRendererRegistry() {}
    public static <E extends Entity> void register(EntityType<? extends E> type, EntityRendererFactory<E> factory) { throw null; }
}
