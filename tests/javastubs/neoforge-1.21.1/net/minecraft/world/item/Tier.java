package net.minecraft.world.item;

public interface Tier {
    int getUses();
}
