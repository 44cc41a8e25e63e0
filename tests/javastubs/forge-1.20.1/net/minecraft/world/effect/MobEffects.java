package net.minecraft.world.effect;

public class MobEffects {
    public static final MobEffect MOVEMENT_SPEED = null;
    public static final MobEffect MOVEMENT_SLOWDOWN = null;
    public static final MobEffect DIG_SPEED = null;
    public static final MobEffect DIG_SLOWDOWN = null;
    public static final MobEffect DAMAGE_BOOST = null;
    public static final MobEffect HEAL = null;
    public static final MobEffect HARM = null;
    public static final MobEffect JUMP = null;
    public static final MobEffect CONFUSION = null;
    public static final MobEffect REGENERATION = null;
    public static final MobEffect DAMAGE_RESISTANCE = null;
    public static final MobEffect FIRE_RESISTANCE = null;
    public static final MobEffect WATER_BREATHING = null;
    public static final MobEffect INVISIBILITY = null;
    public static final MobEffect BLINDNESS = null;
    public static final MobEffect NIGHT_VISION = null;
    public static final MobEffect HUNGER = null;
    public static final MobEffect WEAKNESS = null;
    public static final MobEffect POISON = null;
    public static final MobEffect WITHER = null;
    public static final MobEffect HEALTH_BOOST = null;
    public static final MobEffect ABSORPTION = null;
    public static final MobEffect SATURATION = null;
    public static final MobEffect GLOWING = null;
    public static final MobEffect LEVITATION = null;
    public static final MobEffect LUCK = null;
    public static final MobEffect UNLUCK = null;
    public static final MobEffect SLOW_FALLING = null;
    public static final MobEffect CONDUIT_POWER = null;
    public static final MobEffect DOLPHINS_GRACE = null;
    public static final MobEffect BAD_OMEN = null;
    public static final MobEffect HERO_OF_THE_VILLAGE = null;
    public static final MobEffect DARKNESS = null;
}
