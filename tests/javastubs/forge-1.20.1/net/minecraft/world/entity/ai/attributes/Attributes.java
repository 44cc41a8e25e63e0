package net.minecraft.world.entity.ai.attributes;

public class Attributes {
    public static final Attribute MAX_HEALTH = null;
    public static final Attribute FOLLOW_RANGE = null;
    public static final Attribute KNOCKBACK_RESISTANCE = null;
    public static final Attribute MOVEMENT_SPEED = null;
    public static final Attribute FLYING_SPEED = null;
    public static final Attribute ATTACK_DAMAGE = null;
    public static final Attribute ATTACK_KNOCKBACK = null;
    public static final Attribute ATTACK_SPEED = null;
    public static final Attribute ARMOR = null;
    public static final Attribute ARMOR_TOUGHNESS = null;
    public static final Attribute LUCK = null;
}
