package net.minecraft.world.item;

import net.minecraft.resources.ResourceKey;

public class CreativeModeTabs {
    public static final ResourceKey<CreativeModeTab> BUILDING_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> COLORED_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> NATURAL_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> FUNCTIONAL_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> REDSTONE_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> HOTBAR = null;
    public static final ResourceKey<CreativeModeTab> SEARCH = null;
    public static final ResourceKey<CreativeModeTab> TOOLS_AND_UTILITIES = null;
    public static final ResourceKey<CreativeModeTab> COMBAT = null;
    public static final ResourceKey<CreativeModeTab> FOOD_AND_DRINKS = null;
    public static final ResourceKey<CreativeModeTab> INGREDIENTS = null;
    public static final ResourceKey<CreativeModeTab> SPAWN_EGGS = null;
    public static final ResourceKey<CreativeModeTab> OP_BLOCKS = null;
    public static final ResourceKey<CreativeModeTab> INVENTORY = null;
}
