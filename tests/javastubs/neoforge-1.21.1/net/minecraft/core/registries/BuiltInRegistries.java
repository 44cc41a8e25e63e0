package net.minecraft.core.registries;

import net.minecraft.core.DefaultedRegistry;
public class BuiltInRegistries {
    public static final DefaultedRegistry<net.minecraft.world.item.Item> ITEM = null;
}
