package net.minecraft.client.render.entity;

import org.joml.Quaternionf;
public class EntityRenderDispatcher {
    EntityRenderDispatcher() {}
    public Quaternionf getRotation() { throw null; }
}
