package net.minecraftforge.event.furnace;

import net.minecraft.world.item.ItemStack;
import net.minecraftforge.eventbus.api.Event;

public class FurnaceFuelBurnTimeEvent extends Event {
    private FurnaceFuelBurnTimeEvent() {}
    public ItemStack getItemStack() { throw null; }
    public void setBurnTime(int burnTime) { throw null; }
    public int getBurnTime() { throw null; }
}
