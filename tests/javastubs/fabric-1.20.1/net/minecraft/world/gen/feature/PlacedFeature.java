package net.minecraft.world.gen.feature;

public class PlacedFeature {
}
