package net.minecraft.world.inventory;

import net.minecraft.core.NonNullList;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.ItemStack;
public abstract class AbstractContainerMenu {
    public final NonNullList<Slot> slots = null;
    protected AbstractContainerMenu(MenuType<?> type, int id) {}
    protected Slot addSlot(Slot slot) { throw null; }
    public abstract ItemStack quickMoveStack(Player player, int index);
    public abstract boolean stillValid(Player player);
    protected boolean moveItemStackTo(ItemStack stack, int start, int end, boolean reverse) { throw null; }
}
