package net.minecraft.client.renderer.texture;

public class OverlayTexture {
    public static final int NO_OVERLAY = 0;
}
