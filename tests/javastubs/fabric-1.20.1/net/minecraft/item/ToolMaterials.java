package net.minecraft.item;

public enum ToolMaterials implements ToolMaterial {
    WOOD, STONE, IRON, DIAMOND, GOLD, NETHERITE;
    public int getDurability() { throw null; }
}
