package net.minecraft.item;

public class SwordItem extends ToolItem {
    public SwordItem(ToolMaterial material, int damage, float speed, Item.Settings settings) { super(material, settings); }
}
