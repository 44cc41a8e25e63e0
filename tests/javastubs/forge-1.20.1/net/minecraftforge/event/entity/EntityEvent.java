package net.minecraftforge.event.entity;

import net.minecraft.world.entity.Entity;
public class EntityEvent extends net.minecraftforge.eventbus.api.Event {
    public Entity getEntity() { throw null; }
}
