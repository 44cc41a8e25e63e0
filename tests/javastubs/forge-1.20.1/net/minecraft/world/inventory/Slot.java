package net.minecraft.world.inventory;

import net.minecraft.world.Container;

public class Slot {
    public final Container container = null;
    public Slot(Container container, int slot, int x, int y) {}
}
