package net.minecraft.world.item;

import net.minecraft.resources.ResourceKey;
public class CreativeModeTabs {
    public static final ResourceKey<CreativeModeTab> BUILDING_BLOCKS = null, COLORED_BLOCKS = null, NATURAL_BLOCKS = null, FUNCTIONAL_BLOCKS = null,
        REDSTONE_BLOCKS = null, TOOLS_AND_UTILITIES = null, COMBAT = null, FOOD_AND_DRINKS = null, INGREDIENTS = null, SPAWN_EGGS = null;
}
