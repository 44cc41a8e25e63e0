package net.minecraft.item;

public class ArmorItem extends Item {
    public ArmorItem(ArmorMaterial material, ArmorItem.Type type, Item.Settings settings) { super(settings); }
    public enum Type { HELMET, CHESTPLATE, LEGGINGS, BOOTS }
}
