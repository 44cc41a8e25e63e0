package net.minecraft.item;

import net.minecraft.block.Block;
import net.minecraft.registry.tag.TagKey;

public class MiningToolItem extends ToolItem {
    protected MiningToolItem(float attackDamage, float attackSpeed, ToolMaterial material, TagKey<Block> effectiveBlocks, Item.Settings settings) { super(material, settings); }
}
