package net.minecraft.world.level.block;

import net.minecraft.world.level.block.state.BlockBehaviour;
public abstract class BaseEntityBlock extends Block implements EntityBlock {
    protected BaseEntityBlock(BlockBehaviour.Properties properties) { super(properties); }
}
