package net.minecraftforge.event.entity;

import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.ai.attributes.AttributeSupplier;
import net.minecraftforge.eventbus.api.Event;
import net.minecraftforge.fml.event.IModBusEvent;

public class EntityAttributeCreationEvent extends Event implements IModBusEvent {
    private EntityAttributeCreationEvent() {}
    public void put(EntityType<? extends LivingEntity> entity, AttributeSupplier map) { throw null; }
}
