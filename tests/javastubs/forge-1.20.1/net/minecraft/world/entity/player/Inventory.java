package net.minecraft.world.entity.player;

import net.minecraft.world.Container;
import net.minecraft.world.item.ItemStack;

public class Inventory implements Container {
    public final Player player = null;
    public Inventory(Player player) {}
    public boolean add(ItemStack stack) { throw null; }
    public int getContainerSize() { throw null; }
    public boolean isEmpty() { throw null; }
    public ItemStack getItem(int slot) { throw null; }
    public ItemStack removeItem(int slot, int amount) { throw null; }
    public ItemStack removeItemNoUpdate(int slot) { throw null; }
    public void setItem(int slot, ItemStack stack) { throw null; }
    public void setChanged() { throw null; }
    public boolean stillValid(Player player) { throw null; }
    public void clearContent() { throw null; }
}
