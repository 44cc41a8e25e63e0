package net.minecraft.item;

public interface ArmorMaterial {
    String getName();
}
