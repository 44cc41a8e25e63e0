package net.minecraft.world.item;

import net.minecraft.world.item.component.ItemAttributeModifiers;
public class SwordItem extends TieredItem {
    public SwordItem(Tier tier, Item.Properties properties) { super(tier, properties); }
    public static ItemAttributeModifiers createAttributes(Tier tier, int damage, float speed) { throw null; }
}
