package net.minecraft.world.item;

public interface TooltipFlag {
    boolean isAdvanced();
}
