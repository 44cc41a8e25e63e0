package net.minecraft.registry;

import net.minecraft.world.gen.feature.PlacedFeature;
public class RegistryKeys {
    public static final RegistryKey<Registry<PlacedFeature>> PLACED_FEATURE = null;
}
