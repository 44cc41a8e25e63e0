package net.minecraft.world.item;

import net.minecraft.core.Holder;
public class ArmorItem extends Item {
    public ArmorItem(Holder<ArmorMaterial> material, ArmorItem.Type type, Item.Properties properties) { super(properties); }
    public enum Type { HELMET, CHESTPLATE, LEGGINGS, BOOTS, BODY }
}
