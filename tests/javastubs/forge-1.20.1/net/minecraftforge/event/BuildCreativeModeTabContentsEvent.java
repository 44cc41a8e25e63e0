package net.minecraftforge.event;

import java.util.function.Supplier;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.item.CreativeModeTab;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.ItemLike;
import net.minecraftforge.eventbus.api.Event;
import net.minecraftforge.fml.event.IModBusEvent;

public final class BuildCreativeModeTabContentsEvent extends Event implements IModBusEvent, CreativeModeTab.Output {
    private BuildCreativeModeTabContentsEvent() {}
    public CreativeModeTab getTab() { throw null; }
    public ResourceKey<CreativeModeTab> getTabKey() { throw null; }
    public void accept(ItemStack stack, CreativeModeTab.TabVisibility visibility) { throw null; }
    public void accept(Supplier<? extends ItemLike> item, CreativeModeTab.TabVisibility visibility) { throw null; }
    public void accept(Supplier<? extends ItemLike> item) { throw null; }
}
