package net.fabricmc.fabric.api.biome.v1;

import java.util.function.Predicate;
public final class BiomeSelectors {
    private BiomeSelectors() {}
    public static Predicate<BiomeSelectionContext> foundInOverworld() { throw null; }
}
