package net.minecraft.entity.attribute;

public class EntityAttributes {
    public static final EntityAttribute GENERIC_MAX_HEALTH = null, GENERIC_MOVEMENT_SPEED = null, GENERIC_ATTACK_DAMAGE = null, GENERIC_ARMOR = null;
}
