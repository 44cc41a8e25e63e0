package net.minecraft.nbt;

public class CompoundTag {
    public CompoundTag() {}
}
