package net.minecraft.item;

public class PickaxeItem extends MiningToolItem {
    public PickaxeItem(ToolMaterial material, int damage, float speed, Item.Settings settings) { super(damage, speed, material, null, settings); }
}
