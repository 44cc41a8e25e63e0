package net.minecraftforge.event.entity.player;

import net.minecraft.core.BlockPos;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;

public abstract class PlayerInteractEvent extends PlayerEvent {
    protected PlayerInteractEvent(Player player, InteractionHand hand, BlockPos pos) { super(player); }
    public InteractionHand getHand() { throw null; }
    public ItemStack getItemStack() { throw null; }
    public BlockPos getPos() { throw null; }
    public Level getLevel() { throw null; }
    public static class RightClickBlock extends PlayerInteractEvent {
        private RightClickBlock() { super(null, null, null); }
    }
    public static class RightClickItem extends PlayerInteractEvent {
        public RightClickItem(Player player, InteractionHand hand) { super(player, hand, null); }
    }
}
