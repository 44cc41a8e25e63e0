package net.minecraft.client.renderer;

import net.minecraft.resources.ResourceLocation;
public abstract class RenderType {
    public static RenderType entityCutout(ResourceLocation texture) { throw null; }
    public static RenderType cutout() { throw null; }
}
