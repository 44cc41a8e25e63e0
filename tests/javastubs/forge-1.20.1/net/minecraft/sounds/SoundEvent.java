package net.minecraft.sounds;

import net.minecraft.resources.ResourceLocation;

public class SoundEvent {
    private SoundEvent() {}
    public static SoundEvent createVariableRangeEvent(ResourceLocation location) { throw null; }
    public static SoundEvent createFixedRangeEvent(ResourceLocation location, float range) { throw null; }
}
