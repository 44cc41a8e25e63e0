package net.minecraft.item;

import net.minecraft.block.Block;
public class BlockItem extends Item {
    public BlockItem(Block block, Item.Settings settings) { super(settings); }
}
