package net.minecraft.client.renderer;

import net.minecraft.resources.ResourceLocation;

public abstract class RenderType {
    private RenderType() {}
    public static RenderType entityCutoutNoCull(ResourceLocation location) { throw null; }
    public static RenderType entityCutout(ResourceLocation location) { throw null; }
    public static RenderType entitySolid(ResourceLocation location) { throw null; }
    public static RenderType cutout() { throw null; }
}
