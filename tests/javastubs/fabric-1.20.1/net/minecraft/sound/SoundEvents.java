package net.minecraft.sound;

public class SoundEvents {
    public static final SoundEvent ENTITY_EXPERIENCE_ORB_PICKUP = null, ENTITY_PLAYER_LEVELUP = null, ENTITY_GENERIC_EXPLODE = null, BLOCK_ANVIL_LAND = null,
        BLOCK_NOTE_BLOCK_PLING = null, ENTITY_ITEM_PICKUP = null, ENTITY_LIGHTNING_BOLT_THUNDER = null, ENTITY_ZOMBIE_AMBIENT = null, ENTITY_PIG_HURT = null,
        ENTITY_COW_DEATH = null, ENTITY_SKELETON_AMBIENT = null;
}
