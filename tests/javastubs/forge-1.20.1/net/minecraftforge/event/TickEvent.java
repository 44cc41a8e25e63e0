package net.minecraftforge.event;

import net.minecraft.world.entity.player.Player;
import net.minecraftforge.eventbus.api.Event;

public class TickEvent extends Event {
    public final TickEvent.Type type = null;
    public final TickEvent.Phase phase = null;
    public TickEvent(TickEvent.Type type, net.minecraftforge.fml.LogicalSide side, TickEvent.Phase phase) {}
    public enum Type {
        LEVEL, PLAYER, CLIENT, SERVER, RENDER;
    }
    public enum Phase {
        START, END;
    }
    public static class PlayerTickEvent extends TickEvent {
        public final Player player = null;
        public PlayerTickEvent(TickEvent.Phase phase, Player player) { super(TickEvent.Type.PLAYER, null, phase); }
    }
}
