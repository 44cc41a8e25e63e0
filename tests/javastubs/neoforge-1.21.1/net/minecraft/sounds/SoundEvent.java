package net.minecraft.sounds;

import net.minecraft.resources.ResourceLocation;
public class SoundEvent {
    protected SoundEvent() {}
    public static SoundEvent createVariableRangeEvent(ResourceLocation id) { throw null; }
}
