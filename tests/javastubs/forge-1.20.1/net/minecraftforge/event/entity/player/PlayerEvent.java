package net.minecraftforge.event.entity.player;

import net.minecraft.world.entity.player.Player;
public class PlayerEvent extends net.minecraftforge.event.entity.living.LivingEvent {
    public Player getEntity() { throw null; }
    public static class PlayerLoggedInEvent extends PlayerEvent {
    }
}
