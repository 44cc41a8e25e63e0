package net.minecraftforge.event.entity;

import net.minecraft.world.entity.Entity;
import net.minecraftforge.eventbus.api.Event;

public class EntityEvent extends Event {
    public EntityEvent(Entity entity) {}
    public Entity getEntity() { throw null; }
}
