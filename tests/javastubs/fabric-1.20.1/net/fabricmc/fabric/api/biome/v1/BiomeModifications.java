package net.fabricmc.fabric.api.biome.v1;

import java.util.function.Predicate;
import net.minecraft.entity.EntityType;
import net.minecraft.entity.SpawnGroup;
import net.minecraft.registry.RegistryKey;
import net.minecraft.world.gen.GenerationStep;
import net.minecraft.world.gen.feature.PlacedFeature;
public final class BiomeModifications {
    private BiomeModifications() {}
    public static void addFeature(Predicate<BiomeSelectionContext> selector, GenerationStep.Feature step, RegistryKey<PlacedFeature> feature) { throw null; }
    public static void addSpawn(Predicate<BiomeSelectionContext> selector, SpawnGroup group, EntityType<?> type, int weight, int min, int max) { throw null; }
}
