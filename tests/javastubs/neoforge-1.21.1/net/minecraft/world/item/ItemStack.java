package net.minecraft.world.item;

import net.minecraft.world.level.ItemLike;
public final class ItemStack {
    public static final ItemStack EMPTY = null;
    public ItemStack(ItemLike item) {}
    public ItemStack(ItemLike item, int count) {}
    public boolean isEmpty() { throw null; }
    public ItemStack copy() { throw null; }
    public boolean is(Item item) { throw null; }
    public Item getItem() { throw null; }
}
