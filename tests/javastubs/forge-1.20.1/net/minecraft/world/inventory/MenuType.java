package net.minecraft.world.inventory;

import net.minecraft.world.entity.player.Inventory;

public class MenuType<T extends AbstractContainerMenu> {
    public MenuType(MenuType.MenuSupplier<T> constructor) {}
    public interface MenuSupplier<T extends AbstractContainerMenu> {
        T create(int containerId, Inventory playerInventory);
    }
}
