package net.minecraftforge.registries;

import java.util.function.Supplier;
import net.minecraft.resources.ResourceLocation;

public final class RegistryObject<T> implements Supplier<T> {
    private RegistryObject() {}
    public T get() { throw null; }
    public ResourceLocation getId() { throw null; }
    public boolean isPresent() { throw null; }
}
