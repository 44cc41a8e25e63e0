package net.minecraftforge.fml.event.lifecycle;

import java.util.concurrent.CompletableFuture;

public abstract class ParallelDispatchEvent extends ModLifecycleEvent {
    ParallelDispatchEvent() {}
    public CompletableFuture<Void> enqueueWork(Runnable work) { throw null; }
}
