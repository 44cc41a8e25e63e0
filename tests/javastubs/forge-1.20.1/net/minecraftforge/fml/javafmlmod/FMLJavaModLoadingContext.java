package net.minecraftforge.fml.javafmlmod;

import net.minecraftforge.eventbus.api.IEventBus;
public class FMLJavaModLoadingContext {
    public static FMLJavaModLoadingContext get() { throw null; }
    public IEventBus getModEventBus() { throw null; }
}
