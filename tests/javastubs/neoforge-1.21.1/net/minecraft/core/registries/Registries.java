package net.minecraft.core.registries;

import net.minecraft.core.Registry;
import net.minecraft.resources.ResourceKey;
public class Registries {
    public static final ResourceKey<Registry<net.minecraft.world.item.CreativeModeTab>> CREATIVE_MODE_TAB = null;
    public static final ResourceKey<Registry<net.minecraft.sounds.SoundEvent>> SOUND_EVENT = null;
    public static final ResourceKey<Registry<net.minecraft.world.level.block.Block>> BLOCK = null;
    public static final ResourceKey<Registry<net.minecraft.world.item.Item>> ITEM = null;
}
