package net.minecraftforge.event.entity.living;

public class LivingHurtEvent extends LivingEvent {
}
