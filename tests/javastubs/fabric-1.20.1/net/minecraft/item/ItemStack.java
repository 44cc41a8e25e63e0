package net.minecraft.item;

public final class ItemStack {
    public static final ItemStack EMPTY = null;
    public ItemStack(ItemConvertible item) {}
    public ItemStack(ItemConvertible item, int count) {}
}
