package net.minecraft.world.phys;

public class BlockHitResult {
    private BlockHitResult() {}
}
