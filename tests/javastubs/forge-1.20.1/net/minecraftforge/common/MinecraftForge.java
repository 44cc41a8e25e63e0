package net.minecraftforge.common;

import net.minecraftforge.eventbus.api.IEventBus;
public class MinecraftForge {
    public static final IEventBus EVENT_BUS = null;
}
