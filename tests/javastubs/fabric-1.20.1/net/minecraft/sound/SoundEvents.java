package net.minecraft.sound;

import net.minecraft.registry.entry.RegistryEntry;

// The game's sound constants the studio offers and its exporter writes, in yarn's names. Most
// are events; the note block sounds and the cave ambience are registry entries of one.
public class SoundEvents {
    public static final SoundEvent
        ENTITY_EXPERIENCE_ORB_PICKUP = null, ENTITY_PLAYER_LEVELUP = null, ENTITY_GENERIC_EXPLODE = null, BLOCK_ANVIL_LAND = null,
        ENTITY_ITEM_PICKUP = null, ENTITY_LIGHTNING_BOLT_THUNDER = null, ENTITY_PIG_AMBIENT = null, ENTITY_PIG_HURT = null,
        ENTITY_PIG_DEATH = null, ENTITY_PIG_STEP = null, ENTITY_COW_AMBIENT = null, ENTITY_COW_HURT = null,
        ENTITY_COW_DEATH = null, ENTITY_COW_STEP = null, ENTITY_CHICKEN_AMBIENT = null, ENTITY_CHICKEN_HURT = null,
        ENTITY_CHICKEN_DEATH = null, ENTITY_CHICKEN_STEP = null, ENTITY_WOLF_AMBIENT = null, ENTITY_WOLF_HURT = null,
        ENTITY_WOLF_DEATH = null, ENTITY_WOLF_STEP = null, ENTITY_ZOMBIE_AMBIENT = null, ENTITY_ZOMBIE_HURT = null,
        ENTITY_ZOMBIE_DEATH = null, ENTITY_ZOMBIE_STEP = null, ENTITY_SKELETON_AMBIENT = null, ENTITY_SKELETON_HURT = null,
        ENTITY_SKELETON_DEATH = null, ENTITY_SKELETON_STEP = null, ENTITY_SPIDER_AMBIENT = null, ENTITY_SPIDER_HURT = null,
        ENTITY_SPIDER_DEATH = null, ENTITY_SPIDER_STEP = null, ENTITY_CREEPER_HURT = null, ENTITY_CREEPER_DEATH = null,
        ENTITY_BLAZE_AMBIENT = null, ENTITY_BLAZE_HURT = null, ENTITY_BLAZE_DEATH = null, ENTITY_ENDERMAN_AMBIENT = null,
        ENTITY_ENDERMAN_HURT = null, ENTITY_ENDERMAN_DEATH = null, ENTITY_VILLAGER_AMBIENT = null, ENTITY_VILLAGER_HURT = null,
        ENTITY_VILLAGER_DEATH = null, ENTITY_BAT_AMBIENT = null, ENTITY_BAT_HURT = null, ENTITY_BAT_DEATH = null,
        ENTITY_CAT_AMBIENT = null, ENTITY_CAT_HURT = null, ENTITY_CAT_DEATH = null, ENTITY_SLIME_HURT = null,
        ENTITY_SLIME_DEATH = null, ENTITY_SLIME_JUMP = null, ENTITY_SLIME_SQUISH = null, ENTITY_SLIME_ATTACK = null;
    public static final RegistryEntry.Reference<SoundEvent>
        BLOCK_NOTE_BLOCK_BANJO = null, BLOCK_NOTE_BLOCK_BASEDRUM = null, BLOCK_NOTE_BLOCK_BASS = null, BLOCK_NOTE_BLOCK_BELL = null,
        BLOCK_NOTE_BLOCK_BIT = null, BLOCK_NOTE_BLOCK_CHIME = null, BLOCK_NOTE_BLOCK_COW_BELL = null, BLOCK_NOTE_BLOCK_DIDGERIDOO = null,
        BLOCK_NOTE_BLOCK_FLUTE = null, BLOCK_NOTE_BLOCK_GUITAR = null, BLOCK_NOTE_BLOCK_HARP = null, BLOCK_NOTE_BLOCK_HAT = null,
        BLOCK_NOTE_BLOCK_IRON_XYLOPHONE = null, BLOCK_NOTE_BLOCK_PLING = null, BLOCK_NOTE_BLOCK_SNARE = null, BLOCK_NOTE_BLOCK_XYLOPHONE = null,
        AMBIENT_CAVE = null;
}
