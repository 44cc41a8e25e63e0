package net.minecraft.world.inventory;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;
public class Slot {
    public Slot(Container container, int index, int x, int y) {}
    public boolean hasItem() { throw null; }
    public ItemStack getItem() { throw null; }
    public void set(ItemStack stack) { throw null; }
    public void setChanged() { throw null; }
}
