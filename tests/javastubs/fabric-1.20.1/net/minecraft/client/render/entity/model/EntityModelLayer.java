package net.minecraft.client.render.entity.model;

import net.minecraft.util.Identifier;
public final class EntityModelLayer {
    public EntityModelLayer(Identifier id, String name) {}
}
