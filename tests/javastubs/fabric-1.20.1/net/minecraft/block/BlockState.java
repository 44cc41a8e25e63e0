package net.minecraft.block;

public class BlockState extends AbstractBlock.AbstractBlockState {
    BlockState() {}
}
