package net.minecraft.core.registries;

import net.minecraft.core.Registry;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.item.CreativeModeTab;

public class Registries {
    public static final ResourceKey<Registry<CreativeModeTab>> CREATIVE_MODE_TAB = null;
}
