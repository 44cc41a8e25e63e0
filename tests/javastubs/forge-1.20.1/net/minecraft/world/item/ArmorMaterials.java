package net.minecraft.world.item;

import net.minecraft.util.StringRepresentable;

public enum ArmorMaterials implements StringRepresentable, ArmorMaterial {
    LEATHER, CHAIN, IRON, GOLD, DIAMOND, TURTLE, NETHERITE;
    public String getName() { throw null; }
    public String getSerializedName() { throw null; }
}
