package net.neoforged.neoforge.registries;

import net.minecraft.world.item.Item;
import net.minecraft.world.level.ItemLike;
public class DeferredItem<T extends Item> extends DeferredHolder<Item, T> implements ItemLike {
    DeferredItem() {}
    public Item asItem() { throw null; }
}
