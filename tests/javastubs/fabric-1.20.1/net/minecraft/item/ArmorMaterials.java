package net.minecraft.item;

public enum ArmorMaterials implements ArmorMaterial {
    LEATHER, CHAIN, IRON, GOLD, DIAMOND, TURTLE, NETHERITE;
    public String getName() { throw null; }
}
