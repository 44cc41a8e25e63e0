package net.minecraft.item;

import net.minecraft.registry.RegistryKey;

public class ItemGroups {
    private ItemGroups() {}
    public static final RegistryKey<ItemGroup> BUILDING_BLOCKS = null, COLORED_BLOCKS = null, NATURAL = null, FUNCTIONAL = null,
        REDSTONE = null, TOOLS = null, COMBAT = null, FOOD_AND_DRINK = null, INGREDIENTS = null, SPAWN_EGGS = null;
}
