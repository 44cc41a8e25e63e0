package net.minecraft.item;

public class AxeItem extends MiningToolItem {
    public AxeItem(ToolMaterial material, float damage, float speed, Item.Settings settings) { super(damage, speed, material, null, settings); }
}
