package net.neoforged.neoforge.event.entity.living;

public abstract class LivingDamageEvent extends LivingEvent {
    public static class Post extends LivingDamageEvent {
    }
}
