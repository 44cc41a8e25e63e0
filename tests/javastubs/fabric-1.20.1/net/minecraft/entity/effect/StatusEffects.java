package net.minecraft.entity.effect;

public class StatusEffects {
    public static final StatusEffect SPEED = null, SLOWNESS = null, HASTE = null, MINING_FATIGUE = null, STRENGTH = null, INSTANT_HEALTH = null,
        INSTANT_DAMAGE = null, JUMP_BOOST = null, NAUSEA = null, REGENERATION = null, RESISTANCE = null, FIRE_RESISTANCE = null, WATER_BREATHING = null,
        INVISIBILITY = null, BLINDNESS = null, NIGHT_VISION = null, HUNGER = null, WEAKNESS = null, POISON = null, WITHER = null, HEALTH_BOOST = null,
        ABSORPTION = null, SATURATION = null, GLOWING = null, LEVITATION = null, LUCK = null, UNLUCK = null, SLOW_FALLING = null;
}
