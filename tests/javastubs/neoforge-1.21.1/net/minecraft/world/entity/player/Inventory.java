package net.minecraft.world.entity.player;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;
public class Inventory implements Container {
    Inventory() {}
    public int getContainerSize() { throw null; }
    public boolean add(ItemStack stack) { throw null; }
}
