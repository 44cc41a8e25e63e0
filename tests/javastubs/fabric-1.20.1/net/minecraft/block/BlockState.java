package net.minecraft.block;

public class BlockState extends AbstractBlock.AbstractBlockState {
    protected BlockState() {}
}
