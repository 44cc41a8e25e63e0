package net.minecraftforge.event;

import net.minecraft.world.entity.player.Player;
public class TickEvent extends net.minecraftforge.eventbus.api.Event {
    public final Phase phase = null;
    public enum Phase { START, END }
    public static class PlayerTickEvent extends TickEvent {
        public final Player player = null;
    }
}
