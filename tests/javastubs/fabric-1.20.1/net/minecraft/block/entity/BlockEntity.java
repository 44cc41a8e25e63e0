package net.minecraft.block.entity;

public abstract class BlockEntity {
}
