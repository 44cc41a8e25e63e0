package net.neoforged.neoforge.event.entity;

import net.minecraft.world.entity.Entity;
public abstract class EntityEvent extends net.neoforged.bus.api.Event {
    public Entity getEntity() { throw null; }
}
