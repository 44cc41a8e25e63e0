package net.fabricmc.fabric.api.biome.v1;

public interface BiomeSelectionContext {
}
