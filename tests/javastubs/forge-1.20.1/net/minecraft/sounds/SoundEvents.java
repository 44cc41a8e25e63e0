package net.minecraft.sounds;

public class SoundEvents {
    public static final SoundEvent EXPERIENCE_ORB_PICKUP = null;
    public static final SoundEvent PLAYER_LEVELUP = null;
    public static final SoundEvent ANVIL_LAND = null;
    public static final SoundEvent GENERIC_EXPLODE = null;
    public static final SoundEvent ZOMBIE_AMBIENT = null;
    public static final SoundEvent ZOMBIE_HURT = null;
    public static final SoundEvent ZOMBIE_DEATH = null;
    public static final SoundEvent PIG_AMBIENT = null;
    public static final SoundEvent PIG_HURT = null;
    public static final SoundEvent PIG_DEATH = null;
    public static final SoundEvent COW_AMBIENT = null;
    public static final SoundEvent COW_HURT = null;
    public static final SoundEvent COW_DEATH = null;
    public static final SoundEvent SKELETON_AMBIENT = null;
    public static final SoundEvent SKELETON_HURT = null;
    public static final SoundEvent SKELETON_DEATH = null;
    public static final SoundEvent CHICKEN_AMBIENT = null;
    public static final SoundEvent CHICKEN_HURT = null;
    public static final SoundEvent CHICKEN_DEATH = null;
    public static final SoundEvent SPIDER_AMBIENT = null;
    public static final SoundEvent SPIDER_HURT = null;
    public static final SoundEvent SPIDER_DEATH = null;
    public static final SoundEvent SLIME_HURT = null;
    public static final SoundEvent SLIME_DEATH = null;
    public static final SoundEvent CREEPER_HURT = null;
    public static final SoundEvent CREEPER_DEATH = null;
}
