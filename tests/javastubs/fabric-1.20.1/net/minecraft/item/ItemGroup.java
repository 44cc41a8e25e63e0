package net.minecraft.item;

public final class ItemGroup {
    private ItemGroup() {}
    public enum StackVisibility { PARENT_AND_SEARCH_TABS, PARENT_TAB_ONLY, SEARCH_TAB_ONLY }
    public interface Entries {
        void add(ItemStack stack, ItemGroup.StackVisibility visibility);
        default void add(ItemStack stack) { throw null; }
        default void add(ItemConvertible item) { throw null; }
        default void add(ItemConvertible item, ItemGroup.StackVisibility visibility) { throw null; }
    }
}
