package net.neoforged.neoforge.event.entity.living;

public class LivingDeathEvent extends LivingEvent {
}
