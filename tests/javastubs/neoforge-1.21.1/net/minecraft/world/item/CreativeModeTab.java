package net.minecraft.world.item;

import java.util.function.Supplier;
import net.minecraft.network.chat.Component;
import net.minecraft.world.level.ItemLike;
public class CreativeModeTab {
    CreativeModeTab() {}
    public static Builder builder() { throw null; }
    public static class Builder {
        public Builder title(Component title) { throw null; }
        public Builder icon(Supplier<ItemStack> icon) { throw null; }
        public Builder displayItems(DisplayItemsGenerator generator) { throw null; }
        public CreativeModeTab build() { throw null; }
    }
    public record ItemDisplayParameters(boolean hasPermissions) {}
    @FunctionalInterface
    public interface DisplayItemsGenerator {
        void accept(ItemDisplayParameters params, Output output);
    }
    public enum TabVisibility { PARENT_AND_SEARCH_TABS, PARENT_TAB_ONLY, SEARCH_TAB_ONLY }
    public interface Output {
        void accept(ItemStack stack, TabVisibility visibility);
        default void accept(ItemStack stack) { }
        default void accept(ItemLike item) { }
        default void accept(ItemLike item, TabVisibility visibility) { }
    }
}
