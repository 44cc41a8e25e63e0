package net.fabricmc.fabric.api.itemgroup.v1;

import net.minecraft.item.ItemGroup;
import net.minecraft.item.ItemStack;

public class FabricItemGroupEntries implements ItemGroup.Entries {
    private FabricItemGroupEntries() {}
    @Override
    public void add(ItemStack stack, ItemGroup.StackVisibility visibility) { throw null; }
}
