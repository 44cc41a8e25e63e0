package net.minecraftforge.event.furnace;

import net.minecraft.world.item.ItemStack;
public class FurnaceFuelBurnTimeEvent extends net.minecraftforge.eventbus.api.Event {
    public ItemStack getItemStack() { throw null; }
    public void setBurnTime(int burnTime) { throw null; }
}
