package net.minecraft.client.model.geom.builders;

public class CubeDeformation {
    public CubeDeformation(float grow) {}
}
