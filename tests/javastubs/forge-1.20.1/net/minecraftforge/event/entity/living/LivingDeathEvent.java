package net.minecraftforge.event.entity.living;

public class LivingDeathEvent extends LivingEvent {
}
