package net.minecraftforge.event.entity.living;

import net.minecraft.world.entity.LivingEntity;
public class LivingEvent extends net.minecraftforge.event.entity.EntityEvent {
    public LivingEntity getEntity() { throw null; }
}
