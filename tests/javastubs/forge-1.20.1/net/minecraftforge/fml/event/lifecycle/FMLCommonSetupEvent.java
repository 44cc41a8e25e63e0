package net.minecraftforge.fml.event.lifecycle;

public class FMLCommonSetupEvent extends ParallelDispatchEvent {
}
