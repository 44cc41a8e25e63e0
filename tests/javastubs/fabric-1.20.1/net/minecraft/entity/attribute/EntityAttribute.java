package net.minecraft.entity.attribute;

public class EntityAttribute {
    EntityAttribute() {}
}
