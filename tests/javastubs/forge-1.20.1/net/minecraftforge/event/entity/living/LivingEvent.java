package net.minecraftforge.event.entity.living;

import net.minecraft.world.entity.LivingEntity;
import net.minecraftforge.event.entity.EntityEvent;

public class LivingEvent extends EntityEvent {
    public LivingEvent(LivingEntity entity) { super(entity); }
    public LivingEntity getEntity() { throw null; }
}
