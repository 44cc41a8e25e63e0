package net.minecraft.item;

public class HoeItem extends MiningToolItem {
    public HoeItem(ToolMaterial material, int damage, float speed, Item.Settings settings) { super(damage, speed, material, null, settings); }
}
