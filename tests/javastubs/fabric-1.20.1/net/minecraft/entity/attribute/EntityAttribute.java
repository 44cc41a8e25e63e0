package net.minecraft.entity.attribute;

public class EntityAttribute {
    protected EntityAttribute() {}
}
