package net.minecraft.item;

public class MiningToolItem extends ToolItem {
    protected MiningToolItem(float damage, float speed, ToolMaterial material, Object effective, Item.Settings settings) { super(material, settings); }
}
