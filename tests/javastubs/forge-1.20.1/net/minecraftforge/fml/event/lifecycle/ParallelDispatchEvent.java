package net.minecraftforge.fml.event.lifecycle;

import java.util.concurrent.CompletableFuture;
public class ParallelDispatchEvent extends net.minecraftforge.eventbus.api.Event {
    public CompletableFuture<Void> enqueueWork(Runnable work) { throw null; }
}
