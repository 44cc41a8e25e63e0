package net.minecraft.world;

import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.ItemStack;

public class SimpleContainer implements Container {
    public SimpleContainer(int size) {}
    public SimpleContainer(ItemStack... items) {}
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
