package net.minecraft.client.renderer.entity;

import org.joml.Quaternionf;

public class EntityRenderDispatcher {
    private EntityRenderDispatcher() {}
    public Quaternionf cameraOrientation() { throw null; }
}
