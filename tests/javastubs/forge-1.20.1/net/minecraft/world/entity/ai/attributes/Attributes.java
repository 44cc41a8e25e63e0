package net.minecraft.world.entity.ai.attributes;

public class Attributes {
    public static final Attribute MAX_HEALTH = null, MOVEMENT_SPEED = null, ATTACK_DAMAGE = null, ARMOR = null;
}
