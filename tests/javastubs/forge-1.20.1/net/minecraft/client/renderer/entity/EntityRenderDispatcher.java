package net.minecraft.client.renderer.entity;

import org.joml.Quaternionf;
public class EntityRenderDispatcher {
    protected EntityRenderDispatcher() {}
    public Quaternionf cameraOrientation() { throw null; }
}
