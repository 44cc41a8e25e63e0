package net.minecraft.client.model.geom.builders;

public class CubeDeformation {
    public static final CubeDeformation NONE = null;
    public CubeDeformation(float grow) {}
}
