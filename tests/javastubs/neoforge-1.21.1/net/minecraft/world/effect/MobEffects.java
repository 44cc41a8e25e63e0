package net.minecraft.world.effect;

import net.minecraft.core.Holder;
public class MobEffects {
    public static final Holder<MobEffect> MOVEMENT_SPEED = null, MOVEMENT_SLOWDOWN = null, DIG_SPEED = null, DIG_SLOWDOWN = null, DAMAGE_BOOST = null, HEAL = null,
        HARM = null, JUMP = null, CONFUSION = null, REGENERATION = null, DAMAGE_RESISTANCE = null, FIRE_RESISTANCE = null, WATER_BREATHING = null,
        INVISIBILITY = null, BLINDNESS = null, NIGHT_VISION = null, HUNGER = null, WEAKNESS = null, POISON = null, WITHER = null, HEALTH_BOOST = null,
        ABSORPTION = null, SATURATION = null, GLOWING = null, LEVITATION = null, LUCK = null, UNLUCK = null, SLOW_FALLING = null;
}
