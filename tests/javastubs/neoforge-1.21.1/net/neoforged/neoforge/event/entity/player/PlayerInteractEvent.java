package net.neoforged.neoforge.event.entity.player;

import net.minecraft.core.BlockPos;
import net.minecraft.world.level.Level;
public abstract class PlayerInteractEvent extends PlayerEvent {
    public BlockPos getPos() { throw null; }
    public Level getLevel() { throw null; }
    public static class RightClickBlock extends PlayerInteractEvent {
    }
    public static class RightClickItem extends PlayerInteractEvent {
    }
}
