package net.fabricmc.fabric.api.registry;

import net.minecraft.item.ItemConvertible;
public interface FuelRegistry {
    FuelRegistry INSTANCE = null;
    void add(ItemConvertible item, Integer value);
}
