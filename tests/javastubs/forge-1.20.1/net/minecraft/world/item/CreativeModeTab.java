package net.minecraft.world.item;

import java.util.function.Supplier;
import net.minecraft.network.chat.Component;
import net.minecraft.world.level.ItemLike;

public class CreativeModeTab {
    private CreativeModeTab() {}
    public static CreativeModeTab.Builder builder() { throw null; }
    public static class Builder {
        private Builder() {}
        public CreativeModeTab.Builder title(Component title) { throw null; }
        public CreativeModeTab.Builder icon(Supplier<ItemStack> icon) { throw null; }
        public CreativeModeTab.Builder displayItems(CreativeModeTab.DisplayItemsGenerator generator) { throw null; }
        public CreativeModeTab.Builder withTabsBefore(net.minecraft.resources.ResourceLocation... tabs) { throw null; }
        public CreativeModeTab build() { throw null; }
    }
    @FunctionalInterface
    public interface DisplayItemsGenerator {
        void accept(CreativeModeTab.ItemDisplayParameters parameters, CreativeModeTab.Output output);
    }
    public static record ItemDisplayParameters(boolean hasPermissions) {}
    public interface Output {
        void accept(ItemStack stack, CreativeModeTab.TabVisibility visibility);
        default void accept(ItemStack stack) { throw null; }
        default void accept(ItemLike item, CreativeModeTab.TabVisibility visibility) { throw null; }
        default void accept(ItemLike item) { throw null; }
    }
    public enum TabVisibility {
        PARENT_AND_SEARCH_TABS, PARENT_TAB_ONLY, SEARCH_TAB_ONLY;
    }
}
