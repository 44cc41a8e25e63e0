package net.minecraft.sound;

import net.minecraft.util.Identifier;
public class SoundEvent {
    protected SoundEvent() {}
    public static SoundEvent of(Identifier id) { throw null; }
}
