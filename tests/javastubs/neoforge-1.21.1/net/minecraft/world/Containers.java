package net.minecraft.world;

import net.minecraft.core.BlockPos;
import net.minecraft.world.level.Level;

public class Containers {
    public static void dropContents(Level level, BlockPos pos, Container container) { throw null; }
}
