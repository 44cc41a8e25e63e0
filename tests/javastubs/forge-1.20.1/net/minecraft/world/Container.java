package net.minecraft.world;

import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.ItemStack;

public interface Container extends Clearable {
    int getContainerSize();
    boolean isEmpty();
    ItemStack getItem(int slot);
    ItemStack removeItem(int slot, int amount);
    ItemStack removeItemNoUpdate(int slot);
    void setItem(int slot, ItemStack stack);
    void setChanged();
    boolean stillValid(Player player);
    default int getMaxStackSize() { throw null; }
    default void startOpen(Player player) { throw null; }
    default void stopOpen(Player player) { throw null; }
}
