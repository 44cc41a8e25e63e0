package net.minecraft.sounds;

public class SoundEvents {
    public static final SoundEvent EXPERIENCE_ORB_PICKUP = null;
    public static final SoundEvent PLAYER_LEVELUP = null;
    public static final SoundEvent ANVIL_LAND = null;
    public static final SoundEvent GENERIC_EXPLODE = null;
    public static final SoundEvent ZOMBIE_AMBIENT = null;
    public static final SoundEvent ZOMBIE_HURT = null;
    public static final SoundEvent ZOMBIE_DEATH = null;
}
