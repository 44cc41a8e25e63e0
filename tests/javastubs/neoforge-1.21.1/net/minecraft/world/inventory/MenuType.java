package net.minecraft.world.inventory;

import net.minecraft.world.entity.player.Inventory;
public class MenuType<T extends AbstractContainerMenu> {
    protected MenuType() {}
    public interface MenuSupplier<T extends AbstractContainerMenu> {
        T create(int id, Inventory inv);
    }
}
