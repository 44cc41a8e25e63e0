package net.minecraft.item;

public interface ToolMaterial {
    int getDurability();
}
