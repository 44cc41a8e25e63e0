package net.minecraft.client.item;

public interface TooltipContext {
    boolean isAdvanced();
}
