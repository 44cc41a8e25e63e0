package net.minecraft.nbt;

public class NbtCompound {
    public NbtCompound() {}
}
