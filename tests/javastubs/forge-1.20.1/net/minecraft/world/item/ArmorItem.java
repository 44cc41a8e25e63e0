package net.minecraft.world.item;

public class ArmorItem extends Item {
    public ArmorItem(ArmorMaterial material, ArmorItem.Type type, Item.Properties properties) { super(properties); }
    public enum Type {
        HELMET, CHESTPLATE, LEGGINGS, BOOTS;
    }
}
