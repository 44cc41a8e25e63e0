package net.minecraft.sounds;

public class SoundEvents {
    public static final SoundEvent EXPERIENCE_ORB_PICKUP = null, PLAYER_LEVELUP = null, GENERIC_EXPLODE = null, ZOMBIE_AMBIENT = null, ZOMBIE_HURT = null,
        ZOMBIE_DEATH = null, PIG_AMBIENT = null, PIG_HURT = null, PIG_DEATH = null, COW_AMBIENT = null, COW_HURT = null, COW_DEATH = null,
        SKELETON_AMBIENT = null, SKELETON_HURT = null, SKELETON_DEATH = null, CHICKEN_AMBIENT = null, CHICKEN_HURT = null, CHICKEN_DEATH = null,
        SPIDER_AMBIENT = null, SPIDER_HURT = null, SPIDER_DEATH = null, SLIME_HURT = null, SLIME_DEATH = null, CREEPER_HURT = null, CREEPER_DEATH = null;
}
