package net.minecraft.registry.tag;

public final class TagKey<T> {
    private TagKey() {}
}
