package net.minecraftforge.registries;

import java.util.Collection;
import java.util.function.Supplier;
import net.minecraft.core.Registry;
import net.minecraft.resources.ResourceKey;
import net.minecraftforge.eventbus.api.IEventBus;
public class DeferredRegister<T> {
    private DeferredRegister() {}
    public static <B> DeferredRegister<B> create(IForgeRegistry<B> registry, String modid) { throw null; }
    public static <B> DeferredRegister<B> create(ResourceKey<? extends Registry<B>> key, String modid) { throw null; }
    public <I extends T> RegistryObject<I> register(String name, Supplier<? extends I> sup) { throw null; }
    public void register(IEventBus bus) { throw null; }
    public Collection<RegistryObject<T>> getEntries() { throw null; }
}
