package net.minecraft.entity;

public class EntityDimensions {
    protected EntityDimensions() {}
    public static EntityDimensions fixed(float width, float height) { throw null; }
}
