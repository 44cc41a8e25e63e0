package net.minecraftforge.fml.event.lifecycle;

public class FMLClientSetupEvent extends ParallelDispatchEvent {
}
