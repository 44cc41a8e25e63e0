package net.fabricmc.fabric.api.itemgroup.v1;

import net.fabricmc.fabric.api.event.Event;
import net.minecraft.item.ItemGroup;
import net.minecraft.registry.RegistryKey;

public final class ItemGroupEvents {
    private ItemGroupEvents() {}
    public static Event<ItemGroupEvents.ModifyEntries> modifyEntriesEvent(RegistryKey<ItemGroup> registryKey) { throw null; }
    @FunctionalInterface
    public interface ModifyEntries {
        void modifyEntries(FabricItemGroupEntries entries);
    }
}
