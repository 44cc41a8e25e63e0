package net.minecraft.entity.player;

import net.minecraft.item.ItemStack;
public class PlayerInventory {
    PlayerInventory() {}
    public boolean insertStack(ItemStack stack) { throw null; }
}
