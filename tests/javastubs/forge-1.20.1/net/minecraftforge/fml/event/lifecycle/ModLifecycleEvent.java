package net.minecraftforge.fml.event.lifecycle;

import net.minecraftforge.eventbus.api.Event;
import net.minecraftforge.fml.event.IModBusEvent;

public abstract class ModLifecycleEvent extends Event implements IModBusEvent {
    ModLifecycleEvent() {}
}
