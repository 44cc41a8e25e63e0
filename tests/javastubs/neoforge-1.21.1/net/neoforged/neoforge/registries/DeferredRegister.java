package net.neoforged.neoforge.registries;

import java.util.function.Supplier;
import net.minecraft.core.Registry;
import net.minecraft.resources.ResourceKey;
import net.minecraft.world.item.BlockItem;
import net.minecraft.world.item.Item;
import net.minecraft.world.level.block.Block;
import net.neoforged.bus.api.IEventBus;
public class DeferredRegister<T> {
    DeferredRegister() {}
    public static <T> DeferredRegister<T> create(ResourceKey<? extends Registry<T>> key, String namespace) { throw null; }
    public static Blocks createBlocks(String modid) { throw null; }
    public static Items createItems(String modid) { throw null; }
    public <I extends T> DeferredHolder<T, I> register(String name, Supplier<? extends I> sup) { throw null; }
    public void register(IEventBus bus) { throw null; }
    public static class Blocks extends DeferredRegister<Block> {
        Blocks() {}
        public <B extends Block> DeferredBlock<B> register(String name, Supplier<? extends B> sup) { throw null; }
    }
    public static class Items extends DeferredRegister<Item> {
        Items() {}
        public <I extends Item> DeferredItem<I> register(String name, Supplier<? extends I> sup) { throw null; }
        public DeferredItem<BlockItem> registerSimpleBlockItem(String name, Supplier<? extends Block> block) { throw null; }
    }
}
