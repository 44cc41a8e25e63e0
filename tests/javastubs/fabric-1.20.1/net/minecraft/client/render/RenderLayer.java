package net.minecraft.client.render;

import net.minecraft.util.Identifier;
public abstract class RenderLayer {
    public static RenderLayer getCutout() { throw null; }
    public static RenderLayer getEntityCutout(Identifier texture) { throw null; }
}
