package net.neoforged.fml.event.lifecycle;
import net.neoforged.bus.api.Event;
public class FMLClientSetupEvent extends Event {}
