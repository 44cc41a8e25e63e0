package net.minecraft.client.render.entity;

import org.joml.Quaternionf;
public class EntityRenderDispatcher {
    protected EntityRenderDispatcher() {}
    public Quaternionf getRotation() { throw null; }
}
