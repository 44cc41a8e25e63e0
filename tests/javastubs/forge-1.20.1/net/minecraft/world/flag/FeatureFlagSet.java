package net.minecraft.world.flag;

public final class FeatureFlagSet {
    private FeatureFlagSet() {}
}
