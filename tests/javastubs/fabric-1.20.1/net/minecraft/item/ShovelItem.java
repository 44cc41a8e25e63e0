package net.minecraft.item;

public class ShovelItem extends MiningToolItem {
    public ShovelItem(ToolMaterial material, float damage, float speed, Item.Settings settings) { super(damage, speed, material, null, settings); }
}
