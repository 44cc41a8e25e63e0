package net.minecraft.world.item;

public interface ArmorMaterial {
    String getName();
}
