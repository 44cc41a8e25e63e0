package net.neoforged.neoforge.event.entity.player;

import net.minecraft.world.entity.player.Player;
public abstract class PlayerEvent extends net.neoforged.neoforge.event.entity.living.LivingEvent {
    public Player getEntity() { throw null; }
    public static class PlayerLoggedInEvent extends PlayerEvent {
    }
}
