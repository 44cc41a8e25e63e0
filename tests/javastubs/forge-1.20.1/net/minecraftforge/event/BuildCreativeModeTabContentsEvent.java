package net.minecraftforge.event;

import java.util.function.Supplier;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.item.CreativeModeTab;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.ItemLike;
public class BuildCreativeModeTabContentsEvent extends net.minecraftforge.eventbus.api.Event implements CreativeModeTab.Output {
    public ResourceKey<CreativeModeTab> getTabKey() { throw null; }
    public void accept(ItemStack stack, CreativeModeTab.TabVisibility visibility) { throw null; }
    public void accept(Supplier<? extends ItemLike> item) { throw null; }
}
