package net.minecraft.sounds;

import net.minecraft.core.Holder;

// The game's sound constants the studio offers and its exporters and generator write. Most are
// events; the note block sounds and a few others are holders of one, as in the game.
public class SoundEvents {
    public static final SoundEvent
        EXPERIENCE_ORB_PICKUP = null, PLAYER_LEVELUP = null, ANVIL_LAND = null, ITEM_PICKUP = null,
        LIGHTNING_BOLT_THUNDER = null, GENERIC_EXPLODE = null, GENERIC_DEATH = null, PIG_AMBIENT = null, PIG_HURT = null,
        PIG_DEATH = null, PIG_STEP = null, COW_AMBIENT = null, COW_HURT = null,
        COW_DEATH = null, COW_STEP = null, CHICKEN_AMBIENT = null, CHICKEN_HURT = null,
        CHICKEN_DEATH = null, CHICKEN_STEP = null, WOLF_AMBIENT = null, WOLF_HURT = null,
        WOLF_DEATH = null, WOLF_STEP = null, ZOMBIE_AMBIENT = null, ZOMBIE_HURT = null,
        ZOMBIE_DEATH = null, ZOMBIE_STEP = null, SKELETON_AMBIENT = null, SKELETON_HURT = null,
        SKELETON_DEATH = null, SKELETON_STEP = null, SPIDER_AMBIENT = null, SPIDER_HURT = null,
        SPIDER_DEATH = null, SPIDER_STEP = null, CREEPER_HURT = null, CREEPER_DEATH = null,
        BLAZE_AMBIENT = null, BLAZE_HURT = null, BLAZE_DEATH = null, ENDERMAN_AMBIENT = null,
        ENDERMAN_HURT = null, ENDERMAN_DEATH = null, VILLAGER_AMBIENT = null, VILLAGER_HURT = null,
        VILLAGER_DEATH = null, BAT_AMBIENT = null, BAT_HURT = null, BAT_DEATH = null,
        CAT_AMBIENT = null, CAT_HURT = null, CAT_DEATH = null, SLIME_HURT = null,
        SLIME_DEATH = null, SLIME_JUMP = null, SLIME_SQUISH = null, SLIME_ATTACK = null;
    public static final Holder.Reference<SoundEvent>
        NOTE_BLOCK_BANJO = null, NOTE_BLOCK_BASEDRUM = null, NOTE_BLOCK_BASS = null, NOTE_BLOCK_BELL = null,
        NOTE_BLOCK_BIT = null, NOTE_BLOCK_CHIME = null, NOTE_BLOCK_COW_BELL = null, NOTE_BLOCK_DIDGERIDOO = null,
        NOTE_BLOCK_FLUTE = null, NOTE_BLOCK_GUITAR = null, NOTE_BLOCK_HARP = null, NOTE_BLOCK_HAT = null,
        NOTE_BLOCK_IRON_XYLOPHONE = null, NOTE_BLOCK_PLING = null, NOTE_BLOCK_SNARE = null, NOTE_BLOCK_XYLOPHONE = null,
        AMBIENT_CAVE = null;
}
