package net.minecraftforge.event.server;

import net.minecraftforge.eventbus.api.Event;

public class ServerStartingEvent extends Event {
    private ServerStartingEvent() {}
}
