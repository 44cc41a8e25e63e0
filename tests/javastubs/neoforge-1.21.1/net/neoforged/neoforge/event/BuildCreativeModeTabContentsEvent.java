package net.neoforged.neoforge.event;

import net.minecraft.resources.ResourceKey;
import net.minecraft.world.item.CreativeModeTab;
import net.minecraft.world.item.ItemStack;
public class BuildCreativeModeTabContentsEvent extends net.neoforged.bus.api.Event implements CreativeModeTab.Output {
    public ResourceKey<CreativeModeTab> getTabKey() { throw null; }
    public void accept(ItemStack stack, CreativeModeTab.TabVisibility visibility) { throw null; }
}
