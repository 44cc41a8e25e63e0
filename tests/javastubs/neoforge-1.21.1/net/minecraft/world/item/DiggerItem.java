package net.minecraft.world.item;

import net.minecraft.world.item.component.ItemAttributeModifiers;
public class DiggerItem extends TieredItem {
    public DiggerItem(Tier tier, Object blocks, Item.Properties properties) { super(tier, properties); }
    public static ItemAttributeModifiers createAttributes(Tier tier, float damage, float speed) { throw null; }
}
