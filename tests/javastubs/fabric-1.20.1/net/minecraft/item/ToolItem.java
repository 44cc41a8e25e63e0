package net.minecraft.item;

public class ToolItem extends Item {
    public ToolItem(ToolMaterial material, Item.Settings settings) { super(settings); }
}
