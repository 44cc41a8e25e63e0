package net.minecraft.tags;

public final class TagKey<T> {
    private TagKey() {}
}
