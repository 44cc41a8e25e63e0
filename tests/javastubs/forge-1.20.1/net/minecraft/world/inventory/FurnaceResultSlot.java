package net.minecraft.world.inventory;

import net.minecraft.world.Container;
import net.minecraft.world.entity.player.Player;

public class FurnaceResultSlot extends Slot {
    public FurnaceResultSlot(Player player, Container container, int slot, int x, int y) { super(container, slot, x, y); }
}
