package net.minecraft.nbt;

public class CompoundTag implements Tag {
    public CompoundTag() {}
}
