package net.neoforged.neoforge.client.event;
import net.minecraft.client.KeyMapping;
import net.neoforged.bus.api.Event;
public class RegisterKeyMappingsEvent extends Event {
    public void register(KeyMapping key) { throw new UnsupportedOperationException("stub"); }
}
