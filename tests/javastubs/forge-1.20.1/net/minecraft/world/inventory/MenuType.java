package net.minecraft.world.inventory;

import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.flag.FeatureFlagSet;

public class MenuType<T extends AbstractContainerMenu> {
    public MenuType(MenuType.MenuSupplier<T> constructor, FeatureFlagSet requiredFeatures) {}
    public interface MenuSupplier<T extends AbstractContainerMenu> {
        T create(int containerId, Inventory playerInventory);
    }
}
