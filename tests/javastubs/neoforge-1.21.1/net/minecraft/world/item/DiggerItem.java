package net.minecraft.world.item;

import net.minecraft.tags.TagKey;
import net.minecraft.world.item.component.ItemAttributeModifiers;
import net.minecraft.world.level.block.Block;

public class DiggerItem extends TieredItem {
    public DiggerItem(Tier tier, TagKey<Block> blocks, Item.Properties properties) { super(tier, properties); }
    public static ItemAttributeModifiers createAttributes(Tier tier, float damage, float speed) { throw null; }
}
