package net.fabricmc.fabric.api.event;

public abstract class Event<T> {
    public void register(T listener) { throw null; }
}
