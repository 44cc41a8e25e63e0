package net.minecraftforge.registries;

import net.minecraft.resources.ResourceLocation;

public interface IForgeRegistry<V> extends Iterable<V> {
    V getValue(ResourceLocation key);
    boolean containsKey(ResourceLocation key);
    ResourceLocation getKey(V value);
}
