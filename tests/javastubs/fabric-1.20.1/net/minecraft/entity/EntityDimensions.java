package net.minecraft.entity;

public class EntityDimensions {
    EntityDimensions() {}
    public static EntityDimensions fixed(float width, float height) { throw null; }
}
