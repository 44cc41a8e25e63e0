package net.neoforged.neoforge.event.entity.living;

import net.minecraft.world.entity.LivingEntity;
public abstract class LivingEvent extends net.neoforged.neoforge.event.entity.EntityEvent {
    public LivingEntity getEntity() { throw null; }
}
