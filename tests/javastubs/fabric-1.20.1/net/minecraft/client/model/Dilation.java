package net.minecraft.client.model;

public class Dilation {
    public Dilation(float radius) {}
}
