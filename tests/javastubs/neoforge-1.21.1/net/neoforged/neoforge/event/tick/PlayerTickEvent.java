package net.neoforged.neoforge.event.tick;

import net.minecraft.world.entity.player.Player;
public abstract class PlayerTickEvent extends net.neoforged.neoforge.event.entity.player.PlayerEvent {
    public static class Post extends PlayerTickEvent {
    }
}
