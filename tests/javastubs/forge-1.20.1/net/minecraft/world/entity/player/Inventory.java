package net.minecraft.world.entity.player;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

public abstract class Inventory implements Container {
    public final Player player = null;
    private Inventory() {}
    public boolean add(ItemStack stack) { throw null; }
}
